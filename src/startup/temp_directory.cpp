/*
 * Works out, creates, checks and empties this user's private work folder and its "Temp" subfolder,
 * and holds the chosen path for the whole process. TempDirectoryFromEnvironment picks the path,
 * SetTempDirectory stores it and TempDirectory reads it back. PrepareTempDirectories runs
 * EnsurePrivateFolder on the folder and then on its subfolder, and shows the first refusal as an
 * error dialog. ClearTempDirectories deletes loose files but keeps the instance lock.
 */
#include "startup/temp_directory.h"

#include "common/files.h"
#include "common/language.h"
#include "common/safe_file.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "startup/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tyx {

namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// A function-local static is built on first use, so the path is there whatever the order of static
// initialisation across files.
std::string& ProcessTempDirectory() {
    static std::string path;
    return path;
}

// Only regular files directly inside the folder are removed; subfolders and the instance lock
// stay. Iteration stops at the first iterator error, and per-file errors are ignored.
void DeleteFilesIn(const std::string& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && it->path().filename() != kInstanceLockName)
            fs::remove(it->path(), ignored);
    }
}

// The message that tells why a folder was refused.
Msg RefusalMessage(FolderRefusal refusal) {
    // None never arrives here from PrepareTempDirectories, which returns first, so it shares the
    // generic message.
    switch (refusal) {
    case FolderRefusal::None:
    case FolderRefusal::NotCreated:
        return Msg::FolderMissingCannotBeCreated;
    case FolderRefusal::NotAFolder:
        return Msg::LinkSomethingOtherThanFolder;
    case FolderRefusal::NotOwned:
        return Msg::BelongsToAnotherUser;
    case FolderRefusal::OpenToOthers:
        return Msg::OtherUsersMayWriteIn;
    }
    // Reached only by a value outside the listed enumerators.
    return Msg::FolderMissingCannotBeCreated;
}

} // namespace

std::string TempDirectoryFromEnvironment() {
    // An empty variable counts as unset: with TEMP="" and TMP=/var/tmp, the folder is /var/tmp
    // joined with Tyx.
    for (const char* name : {"TEMP", "TMP"}) {
        if (const char* value = std::getenv(name); value && *value)
            return JoinPath(value, "Tyx");
    }
    // For example, effective uid 1000 gives /tmp/Tyx-1000.
    return "/tmp/Tyx-" + ToText(static_cast<long long>(::geteuid()));
}

const std::string& TempDirectory() {
    return ProcessTempDirectory();
}

void SetTempDirectory(std::string path) {
    ProcessTempDirectory() = std::move(path);
}

FolderRefusal EnsurePrivateFolder(const std::string& folder) {
    // The folders above it ($TEMP itself) are made as any program would make them; only the last is ours.
    std::error_code ignored;
    // Errors are ignored here, because a missing parent makes the mkdir below fail, and that is
    // reported as NotCreated.
    fs::create_directories(fs::path(folder).parent_path(), ignored);
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return FolderRefusal::NotCreated;
    // Checked and tightened through one descriptor opened without following a link, so the folder
    // checked is the folder changed.
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    // O_NOFOLLOW on a link gives ELOOP and O_DIRECTORY on a plain file gives ENOTDIR; both mean
    // NotAFolder.
    if (!fd) {
        if (errno == ELOOP || errno == ENOTDIR)
            return FolderRefusal::NotAFolder;
        return FolderRefusal::NotCreated;
    }
    if (::fstat(fd.get(), &status) != 0)
        return FolderRefusal::NotCreated;
    if (status.st_uid != ::geteuid())
        return FolderRefusal::NotOwned;
    // This is tested before any fchmod, so a folder that others may write in is refused rather
    // than tightened.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return FolderRefusal::OpenToOthers;
    // Readable by others only: ours, so it is closed rather than refused.
    if ((status.st_mode & 0777) != kPrivateFolderMode && ::fchmod(fd.get(), kPrivateFolderMode) != 0)
        return FolderRefusal::OpenToOthers;
    return FolderRefusal::None;
}

TempFolderCheck EnsureTempDirectories(const std::string& tempDirectory) {
    // The subfolder is checked only after the parent passes; the first refusal ends the loop.
    for (const std::string& folder : {tempDirectory, JoinPath(tempDirectory, "Temp")})
        if (const FolderRefusal refusal = EnsurePrivateFolder(folder); refusal != FolderRefusal::None)
            return {refusal, folder};
    return {};
}

bool PrepareTempDirectories(const std::string& tempDirectory, UserDialogs& dialogs) {
    const TempFolderCheck check = EnsureTempDirectories(tempDirectory);
    if (check.refusal == FolderRefusal::None)
        return true;
    const std::string text = Message(Msg::ProgramNotStartTemporaryFolder) + " " + check.folder + "\n" +
                             Message(RefusalMessage(check.refusal));
    dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxStartUpError), text);
    return false;
}

void ClearTempDirectories(const std::string& tempDirectory) {
    DeleteFilesIn(tempDirectory);
    DeleteFilesIn(JoinPath(tempDirectory, "Temp"));
}

} // namespace tyx
