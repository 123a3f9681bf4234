#include "report/file_checks.h"

#include "common/safe_file.h"

namespace tyx {

bool FileReadable(const std::string& path) {
    return static_cast<bool>(OpenRegularFile(path));
}

bool FileWritable(const std::string& path) {
    return static_cast<bool>(CreateNewFile(path, kSharedFileMode));
}

} // namespace tyx
