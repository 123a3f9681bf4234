#pragma once

#include <string>

namespace tyx {

// $TEMP, else $TMP, else /tmp, followed by "/Tyx": the work folder every viewer shares.
std::string TempDirectoryFromEnvironment();

// The process-wide temporary directory, set once at start-up.
const std::string& TempDirectory();
void SetTempDirectory(std::string path);

// Creates the temporary directory and its "Temp" subfolder when missing; failures are ignored (later
// file operations in it fail where they are used).
void EnsureTempDirectories(const std::string& tempDirectory);

// Deletes the files of the temporary directory and of its "Temp" subfolder, keeping the instance lock.
// Errors (no files, files in use) are ignored. The caller checks that no other instance runs.
void ClearTempDirectories(const std::string& tempDirectory);

} // namespace tyx
