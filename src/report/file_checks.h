#pragma once

#include <string>

namespace tyx {

// True when path names a regular file that can be opened for reading (never a folder, FIFO or device).
bool FileReadable(const std::string& path);
// Why path cannot be read as FileReadable checks it, in the system's words ("No such file or
// directory", "Permission denied", "Is a directory"); "" when it can be read.
std::string WhyNotReadable(const std::string& path);
// True when the file at path can be opened for writing. Like the open it stands for, the check
// creates the file or empties it.
bool FileWritable(const std::string& path);

} // namespace tyx
