#include "startup/temp_directory.h"

#include "common/files.h"
#include "startup/instance_lock.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace tyx {

namespace {

std::string& ProcessTempDirectory() {
    static std::string path;
    return path;
}

void DeleteFilesIn(const std::string& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && it->path().filename() != kInstanceLockName)
            fs::remove(it->path(), ignored);
    }
}

} // namespace

std::string TempDirectoryFromEnvironment() {
    for (const char* name : {"TEMP", "TMP"}) {
        if (const char* value = std::getenv(name); value && *value)
            return JoinPath(value, "Tyx");
    }
    return "/tmp/Tyx";
}

const std::string& TempDirectory() {
    return ProcessTempDirectory();
}

void SetTempDirectory(std::string path) {
    ProcessTempDirectory() = std::move(path);
}

void EnsureTempDirectories(const std::string& tempDirectory) {
    std::error_code ignored;
    fs::create_directories(JoinPath(tempDirectory, "Temp"), ignored);
}

void ClearTempDirectories(const std::string& tempDirectory) {
    DeleteFilesIn(tempDirectory);
    DeleteFilesIn(JoinPath(tempDirectory, "Temp"));
}

} // namespace tyx
