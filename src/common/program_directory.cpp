#include "common/program_directory.h"

#include "common/files.h"

#include <cstdlib>
#include <filesystem>

namespace tyx {

std::string ProgramDirectory() {
    if (const char* home = std::getenv("TYX_HOME"); home && *home)
        return home;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return ".";
    return executable.parent_path().string();
}

std::string ProgramFile(const std::string& name) {
    return JoinPath(ProgramDirectory(), name);
}

} // namespace tyx
