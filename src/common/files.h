#pragma once

#include "common/safe_file.h"

#include <optional>
#include <string>

namespace tyx {

// The number of lines of a text file, or -1 when it cannot be opened.
long long LineCount(const std::string& path);
// The whole regular file as bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Writes bytes to path as a new file of the given mode (see CreateNewFile); false on any failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes, mode_t mode = kPrivateFileMode);
// True when path names an existing regular file.
bool FileExists(const std::string& path);
// True when path names an existing directory.
bool DirectoryExists(const std::string& path);
// The entry of folder whose name equals name without regard to case, as a full path; the exact name is
// preferred when several match. Nothing when none matches.
std::optional<std::string> FindFileIgnoringCase(const std::string& folder, const std::string& name);
// The absolute path of the folder that holds path ("" when it cannot be made absolute).
std::string AbsoluteParentDirectory(const std::string& path);
// folder + "/" + name, without doubling a separator.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace tyx
