/*
 * Starts an editor with posix_spawnp and polls it briefly to tell a failed start from one that
 * runs. Editors still running after the poll go into a process-wide list, which is reaped without
 * blocking at the next launch.
 */
#include "platform/editor_launch.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace tyx {

namespace {

// Editors still running when their watch ended; reaped whenever another editor is launched or the
// viewer starts one again, and by the system once the viewer has ended.
std::vector<pid_t>& RunningEditors() {
    static std::vector<pid_t> running;
    return running;
}

void ReapEnded() {
    // With WNOHANG, waitpid returns 0 only while the child still runs; a pid that has ended or is
    // no longer a child is dropped from the list.
    std::erase_if(RunningEditors(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string EndText(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return std::string("signal ") + strsignal(WTERMSIG(status));
}

} // namespace

EditorLaunch LaunchEditor(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds watch) {
    ReapEnded();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ))
        return {false, std::strerror(error)};

    constexpr auto kStep = std::chrono::milliseconds(25);
    // Polls every 25 ms. For example, a watch of 100 ms gives four checks, and an editor that ends
    // within that time reports how it ended.
    for (auto waited = std::chrono::milliseconds(0); waited < watch; waited += kStep) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? EditorLaunch{true, ""}
                                                                 : EditorLaunch{false, EndText(status)};
        // EINTR only polls again; with any other error the child cannot be waited on here, and the
        // launch counts as started.
        if (ended < 0 && errno != EINTR)
            return {true, ""};
        std::this_thread::sleep_for(kStep);
    }
    RunningEditors().push_back(pid);
    return {true, ""};
}

} // namespace tyx
