#include "fakes/local_ports.h"
#include "fakes/wait_until.h"
#include "integration/console_process.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
