/*
 * Runs the print server console as a child process in folders of its own, and runs a private X
 * server for the tests that need a display. The constructor writes TYX.INI with the queue path and
 * two free ports ahead of the caller's settings. start() builds an env command line from the state
 * that showOnDisplay and shareQueueOf set, so both must be called before start(). m_pid holds the
 * running child; kill() and a successful waitForExit set it back to -1, which marks that no
 * console is running. deliver and queueFiles show the queue as a producer and an operator see it.
 */
#include "integration/console_process.h"

#include "common/files.h"
#include "fakes/local_ports.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"
#include "integration/cups_fixture.h"
#include "queue/job_log.h"
#include "queue/queue_lock.h"
#include "queue/work_marker.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace tyx::test {

// m_queuePath may be read from m_queue here only because m_home, m_queue and m_temp are declared
// before it and so are built first.
ConsoleProcess::ConsoleProcess(const std::vector<std::string>& settings)
    : m_queuePath(m_queue.path()), m_tcpPort(FreePort()), m_webPort(FreePort()) {
    // The console needs its language file beside TYX.INI; copy_file without an error_code throws
    // when the built file is missing.
    std::filesystem::copy_file(BinDirectory() + "/TYX.LNG", m_home.file("TYX.LNG"));
    // These three lines come first, and the caller's settings are appended after them.
    std::vector<std::string> lines = {"QUEUE_PATH=" + m_queue.path(), "TCP_PORT=" + std::to_string(m_tcpPort),
                                      "WEB_PORT=" + std::to_string(m_webPort)};
    lines.insert(lines.end(), settings.begin(), settings.end());
    m_home.write("TYX.INI", lines);
}

ConsoleProcess::~ConsoleProcess() {
    StopProgram(m_pid);
}

bool ConsoleProcess::start() {
    // `-u QT_QPA_PLATFORM` drops any inherited value, so only the platform chosen on the next line
    // applies.
    std::vector<std::string> command = {"env", "-u", "QT_QPA_PLATFORM", "TEMP=" + m_temp.path(),
                                        "TYX_HOME=" + m_home.path()};
    // Without a display Qt draws offscreen; with one, DISPLAY is set and QT_QPA_PLATFORM stays
    // unset.
    command.push_back(m_display.empty() ? "QT_QPA_PLATFORM=offscreen" : "DISPLAY=" + m_display);
    command.insert(command.end(), {BinDirectory() + "/tyx", "-P" + m_queuePath});
    command.insert(command.end(), m_switches.begin(), m_switches.end());
    // Standard output and error go to output.log in the home folder, which output() reads back.
    m_pid = StartProgram(command, m_home.file("output.log"));
    return m_pid > 0;
}

void ConsoleProcess::showOnDisplay(const std::string& display, std::vector<std::string> switches) {
    m_display = display;
    m_switches = std::move(switches);
}

// m_pid is not cleared here; a following waitForExit reaps the child and clears it.
void ConsoleProcess::terminate() const {
    if (m_pid > 0)
        ::kill(m_pid, SIGTERM);
}

XDisplay::XDisplay() {
    // A display number of this process's own, far from a desktop's.
    const int number = 90 + static_cast<int>(::getpid() % 100);
    m_name = ":" + std::to_string(number);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    // Because of the `&&`, the shell exits non-zero as soon as either program is missing.
    if (RunProgram({"sh", "-c", "command -v Xvfb && command -v openbox"}).exitCode != 0) {
        m_problem = "Xvfb and openbox are needed for a display";
        return;
    }
    m_server = StartProgram({"Xvfb", m_name, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    // Xvfb creates its socket file once it accepts clients, so the window manager is started only
    // after that.
    if (!WaitUntil([&] { return std::filesystem::exists(socket); }, std::chrono::seconds(10))) {
        m_problem = "Xvfb did not start on " + m_name;
        return;
    }
    m_windowManager = StartProgram({"env", "DISPLAY=" + m_name, "openbox"});
}

XDisplay::~XDisplay() {
    StopProgram(m_windowManager);
    StopProgram(m_server);
}

// waitpid reaps the killed child so that no zombie remains, and the reset pid lets start() run
// again.
void ConsoleProcess::kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int ConsoleProcess::waitForExit(std::chrono::milliseconds timeout) {
    // A negative status means the timeout ran out, so m_pid is kept for a later wait or for the
    // destructor.
    const int status = WaitForExit(m_pid, timeout);
    if (status >= 0)
        m_pid = -1;
    return status;
}

std::string ConsoleProcess::output() const {
    // Before the first start there is no log, and the result is "".
    return ReadFileBytes(m_home.file("output.log")).value_or("");
}

std::vector<std::string> ConsoleProcess::queueFiles() const {
    std::vector<std::string> names = m_queue.fileNames();
    // std::erase removes every entry equal to each name, so the test sees only the reports and the
    // held files.
    for (const char* own : {kQueueLockName, JobLog::kFileName, JobLog::kPreviousFileName, kWorkMarkerName})
        std::erase(names, own);
    return names;
}

void ConsoleProcess::deliver(const std::string& name, const std::vector<std::string>& lines) const {
    // The rename within one folder is atomic, so the console finds the finished name or nothing.
    std::filesystem::rename(m_queue.write(name + ".part", lines), m_queue.file(name));
}

std::vector<std::string> PrintOnTestQueueSettings() {
    std::vector<std::string> lines = {"PRINT_TYX=Y", "PRINT_TYD=Y", "PRINT_TXT=Y"};
    for (const char* type : {"TYX", "TYD", "TXT", "LST", "PRN"})
        lines.push_back(std::string(type) + "_PRINTER=" + CupsQueue::kName);
    // Each type is a std::string so that `type + "_..."` concatenates; the loop above wraps its
    // `const char*` explicitly.
    for (const std::string type : {"TXT", "LST", "PRN"})
        lines.insert(lines.end(),
                     {type + "_ORIENTATION=PORTRAIT", type + "_LENGTH=16840", type + "_WIDTH=11907",
                      type + "_FONTNAME=Liberation Mono", type + "_FONTSIZE=10"});
    return lines;
}

} // namespace tyx::test
