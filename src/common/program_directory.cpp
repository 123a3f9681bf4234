/*
 * Finds where the program's shared files live and which TYX.INI to use, judged from environment
 * variables, the running executable's location and what exists on disk. ProgramDirectory is worked
 * out again on every call, so ProgramFile and SettingsFile see a changed TYX_HOME or newly placed
 * files at once. SettingsFile keeps the shared TYX.INI while its mode bits let this user write it,
 * else copies it once into the user's config folder.
 */
#include "common/program_directory.h"

#include "common/files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tyx {

namespace {

constexpr const char* kLanguageFileName = "TYX.LNG";
constexpr const char* kSettingsFileName = "TYX.INI";

// Reads the /proc/self/exe link; when it cannot be read, the current folder "." stands in.
std::string ExecutableDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : executable.parent_path().string();
}

// Whether the file's mode lets the running user change it. The mode bits are read instead of asking
// access(2), which answers yes to root for any file: an installed TYX.INI marked read-only stays so.
bool ModeLetsUserWrite(const std::string& path) {
    struct stat status {};
    // A path that cannot be stat'ed, a missing file included, counts as not writable.
    if (::stat(path.c_str(), &status) != 0)
        return false;
    // Only one permission class applies, as the kernel decides: an owner whose write bit is clear
    // gets false even when the group or other bits allow writing.
    if (status.st_uid == ::geteuid())
        return (status.st_mode & S_IWUSR) != 0;
    // The first getgroups call gives the count and the second fills the list; a failing call (-1)
    // is clamped to 0 and leaves it empty, which is why the effective group id is tested on its
    // own.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(
        static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    if (status.st_gid == ::getegid() || std::ranges::find(groups, status.st_gid) != groups.end())
        return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string ProgramDirectory() {
    if (std::string home = EnvironmentValue("TYX_HOME"); !home.empty())
        return home;
    const std::string beside = ExecutableDirectory();
    // Example: with /usr/bin/tyx and no TYX.LNG in /usr/bin, the result is /usr/share/tyx when
    // that folder holds TYX.LNG, else /usr/bin.
    if (FileExists(JoinPath(beside, kLanguageFileName)))
        return beside;
    const std::string installed = (std::filesystem::path(beside).parent_path() / "share" / "tyx").string();
    return FileExists(JoinPath(installed, kLanguageFileName)) ? installed : beside;
}

std::string ProgramFile(const std::string& name) {
    return JoinPath(ProgramDirectory(), name);
}

std::string SettingsFile(const std::string& programDirectory, const std::string& configHome) {
    const std::string shared = JoinPath(programDirectory, kSettingsFileName);
    if (ModeLetsUserWrite(shared) || configHome.empty())
        return shared;
    const std::string folder = JoinPath(configHome, "tyx");
    const std::string own = JoinPath(folder, kSettingsFileName);
    // An existing user copy is used as it stands and is never refreshed from the shared one.
    if (FileExists(own))
        return own;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto defaults = ReadFileBytes(shared);
    // Errors from create_directories are ignored; they surface as a failed write, which falls back
    // to the shared file.
    return defaults && WriteFileBytes(own, *defaults) ? own : shared;
}

std::string SettingsFile() {
    std::string configHome = EnvironmentValue("XDG_CONFIG_HOME");
    if (configHome.empty()) {
        if (const std::string home = EnvironmentValue("HOME"); !home.empty())
            configHome = JoinPath(home, ".config");
    }
    return SettingsFile(ProgramDirectory(), configHome);
}

} // namespace tyx
