#pragma once

#include <string>

namespace tyx {

class UserDialogs;

// $TEMP/Tyx, else $TMP/Tyx, else /tmp/Tyx-<uid>: the work folder of this user's instances. The
// fallback carries the user id so that no other user can claim the name in the shared /tmp first.
std::string TempDirectoryFromEnvironment();

// The process-wide temporary directory, set once at start-up.
const std::string& TempDirectory();
void SetTempDirectory(std::string path);

// Why a folder cannot serve as a private work folder.
enum class FolderRefusal {
    None,
    NotCreated,   // missing and cannot be made
    NotAFolder,   // a symbolic link, or something other than a folder
    NotOwned,     // it belongs to another user
    OpenToOthers, // group or others may write in it
};

// Makes folder a private work folder of this user: created with mode 0700 when missing; an existing
// one must be a real folder (checked without following a link) owned by this user that no one else
// may write in. A folder of ours that others may only read or enter is tightened to 0700.
FolderRefusal EnsurePrivateFolder(const std::string& folder);

// EnsurePrivateFolder for the temporary directory and then its "Temp" subfolder; the folder refused
// and why, or None and "".
struct TempFolderCheck {
    FolderRefusal refusal = FolderRefusal::None;
    std::string folder;
};
TempFolderCheck EnsureTempDirectories(const std::string& tempDirectory);

// EnsureTempDirectories at start-up: a refusal is shown (title Msg::TyxStartUpError, error icon) and written
// to standard error, naming the folder and why; false then, and the program ends.
bool PrepareTempDirectories(const std::string& tempDirectory, UserDialogs& dialogs);

// Deletes the files of the temporary directory and of its "Temp" subfolder, keeping the instance lock.
// Errors (no files, files in use) are ignored. The caller checks that no other instance runs.
void ClearTempDirectories(const std::string& tempDirectory);

} // namespace tyx
