#include "report/file_checks.h"

#include "common/language.h"
#include "common/safe_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tyx {

bool FileReadable(const std::string& path) {
    return static_cast<bool>(OpenRegularFile(path));
}

std::string WhyNotReadable(const std::string& path) {
    errno = 0;
    if (OpenRegularFile(path))
        return "";
    if (errno != 0)
        return std::strerror(errno);
    // It opened but is no regular file: the system has no reason to give for that refusal.
    std::error_code error;
    return std::filesystem::is_directory(path, error) ? std::strerror(EISDIR) : Message(Msg::NotARegularFile);
}

bool FileWritable(const std::string& path) {
    return static_cast<bool>(CreateNewFile(path, kSharedFileMode));
}

} // namespace tyx
