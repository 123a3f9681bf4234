#pragma once

#include "fakes/test_support.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tyx::test {

// A print server console as a server runs it: its own program folder (TYX.LNG and a TYX.INI made of the
// given settings), its own queue, temporary folder and TCP port, started hidden without a display.
// The destructor stops it when it still runs.
class ConsoleProcess {
public:
    // settings: TYX.INI lines; QUEUE_PATH, TCP_PORT and WEB_PORT (a free port each) are added.
    explicit ConsoleProcess(const std::vector<std::string>& settings);
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    // Starts `tyx -P<queue>`; false when it could not be started.
    bool start();
    // Runs the console from the next start() on the X display given (":97") instead of without a display,
    // with the extra switches given (such as "-V").
    void showOnDisplay(const std::string& display, std::vector<std::string> switches);
    // Sends SIGTERM, as a service manager's stop does.
    void terminate() const;
    // Ends the console at once with SIGKILL, as a power cut or the out-of-memory killer would, and reaps
    // it; start() may then run it again on the same queue.
    void kill();
    // Waits up to timeout for the console to end: its exit status, or -1.
    int waitForExit(std::chrono::milliseconds timeout);
    // What the console wrote to standard output and error.
    std::string output() const;

    const TemporaryFolder& queue() const { return m_queue; }
    // The names in the queue folder, sorted, without the console's lock file, job log and work note.
    std::vector<std::string> queueFiles() const;
    // Runs this console on the queue folder of other from the next start() on, as a second console
    // started there by mistake would.
    void shareQueueOf(const ConsoleProcess& other) { m_queuePath = other.queue().path(); }
    const TemporaryFolder& home() const { return m_home; }
    // The console's private work folder (TEMP/Tyx), where its work copies lie.
    std::string workFolder() const { return m_temp.file("Tyx"); }
    int tcpPort() const { return m_tcpPort; }
    int webPort() const { return m_webPort; }
    // Puts a file into the queue the way a careful producer does: written under another name, then
    // renamed, so the console never sees it half written.
    void deliver(const std::string& name, const std::vector<std::string>& lines) const;

private:
    TemporaryFolder m_home, m_queue, m_temp;
    std::string m_queuePath; // the folder of -P: m_queue's unless shared with another console
    std::string m_display;   // "" without a display
    std::vector<std::string> m_switches;
    int m_tcpPort;
    int m_webPort;
    pid_t m_pid = -1;
};

// An X server of its own for the tests that need a display, with a window manager on it; skipped
// (problem() says why) where Xvfb or openbox is missing.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& problem() const { return m_problem; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_problem;
};

// Settings that print every report type on the test CUPS queue, with listings on A4 in portrait.
std::vector<std::string> PrintOnTestQueueSettings();

} // namespace tyx::test
