#include "fakes/local_ports.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"
#include "integration/console_process.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;

// The exit status tells a service manager whether to start the console again (systemd's
// Restart=on-failure): 0 when it was asked to end, non-zero when it could not start.

// Reports are not listed, so the console has nothing to print.
const std::vector<std::string> kSettings = {"PRINT_TYX=N", "PRINT_TYD=N", "PRINT_TXT=Y"};

TEST(ConsoleExitStatusTest, ShutdownEndsWithStatusZeroAtStartAndInAPass) {
    for (const char* file : {"AUTOEXEC.CMD", "stop.CMD"}) {
        SCOPED_TRACE(file);
        ConsoleProcess console(kSettings);
        const bool atStart = std::string(file) == "AUTOEXEC.CMD";
        if (atStart)
            console.deliver(file, {"SHUTDOWN"});
        ASSERT_TRUE(console.start());
        if (!atStart) {
            ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();
            console.deliver(file, {"SHUTDOWN"});
        }
        EXPECT_EQ(console.waitForExit(20s), 0) << console.output();
    }
}

// With a display the console window refuses to close (it hides to the tray), which must not keep the
// program from ending: a SHUTDOWN command file and SIGTERM end it with status 0, hidden (-P alone, tray
// icon) and visible (-V), and the journal says how.
TEST(ConsoleExitStatusTest, ShutdownAndSigtermEndAConsoleThatHasADisplay) {
    const XDisplay display;
    if (!display.problem().empty())
        GTEST_SKIP() << display.problem();
    for (const bool visible : {false, true})
        for (const bool signal : {false, true}) {
            SCOPED_TRACE(std::string(visible ? "-V" : "hidden") + (signal ? ", SIGTERM" : ", SHUTDOWN"));
            ConsoleProcess console(kSettings);
            console.showOnDisplay(display.name(),
                                  visible ? std::vector<std::string>{"-V"} : std::vector<std::string>{});
            ASSERT_TRUE(console.start());
            ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();
            if (signal)
                console.terminate();
            else
                console.deliver("stop.CMD", {"SHUTDOWN"});
            EXPECT_EQ(console.waitForExit(20s), 0) << console.output();
            EXPECT_NE(console.output().find(signal ? "shut down: SIGTERM" : "shut down: SHUTDOWN"),
                      std::string::npos)
                << console.output();
        }
}

// xdotool's words run on display; true when xdotool ran them.
bool Xdo(const XDisplay& display, const std::vector<std::string>& words) {
    std::vector<std::string> command = {"env", "DISPLAY=" + display.name(), "timeout", "10", "xdotool"};
    command.insert(command.end(), words.begin(), words.end());
    return RunProgram(command).exitCode == 0;
}

// The Shut down button, answered Yes, ends the console with status 0 every time, with the queue open and
// its passes running, and no process is left listening on the port. Five in a row: a shut down that
// fails now and then must show here.
TEST(ConsoleExitStatusTest, TheShutDownButtonEndsTheConsoleEveryTime) {
    const XDisplay display;
    if (!display.problem().empty())
        GTEST_SKIP() << display.problem();
    if (RunProgram({"sh", "-c", "command -v xdotool"}).exitCode != 0)
        GTEST_SKIP() << "xdotool is needed to press the button";
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ConsoleProcess console(kSettings);
        console.showOnDisplay(display.name(), {"-V"});
        ASSERT_TRUE(console.start());
        ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();
        ASSERT_TRUE(Xdo(display, {"search", "--sync", "--onlyvisible", "--name", "^Tyx Print Server$",
                                  "windowfocus", "--sync"}));
        // The focus starts on Configuration (the Empty buttons are off with an empty queue); the tab
        // order then goes Open queue, Start viewer, About, Minimize, Shut down.
        ASSERT_TRUE(Xdo(display, {"key", "--delay", "100", "Tab", "space"})) << "opens the queue";
        std::this_thread::sleep_for(std::chrono::milliseconds(300 * attempt));
        ASSERT_TRUE(Xdo(display, {"key", "--delay", "100", "Tab", "Tab", "Tab", "Tab", "space"}));
        ASSERT_TRUE(Xdo(display, {"search", "--sync", "--onlyvisible", "--name", "^Shut down$"}));
        ASSERT_TRUE(Xdo(display, {"key", "--delay", "100", "alt+y"}));
        EXPECT_EQ(console.waitForExit(20s), 0) << console.output();
        EXPECT_NE(console.output().find("shut down: Shut down"), std::string::npos) << console.output();
        EXPECT_FALSE(Answers(console.tcpPort()));
    }
}

// As for an ordinary user on the privileged default port 1001: the console cannot listen.
TEST(ConsoleExitStatusTest, APortItCannotListenOnEndsWithStatusOne) {
    ConsoleProcess console(kSettings);
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(console.tcpPort()));
    ASSERT_EQ(::bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    ASSERT_TRUE(console.start());
    EXPECT_EQ(console.waitForExit(20s), 1) << console.output();
    // The message names the port of TCP_PORT and the system's reason.
    const std::string said = console.output();
    EXPECT_NE(said.find("cannot listen for reports"), std::string::npos) << said;
    EXPECT_NE(
        said.find("Port: " + std::to_string(console.tcpPort()) + " (The bound address is already in use)"),
        std::string::npos)
        << said;
    ::close(holder);
}

} // namespace
} // namespace tyx::test
