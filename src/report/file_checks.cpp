#include "report/file_checks.h"

#include <cstdio>
#include <filesystem>

namespace tyx {

bool FileReadable(const std::string& path) {
    // A folder opens for reading on this system but reads as nothing.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool FileWritable(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    return std::fclose(file) == 0;
}

} // namespace tyx
