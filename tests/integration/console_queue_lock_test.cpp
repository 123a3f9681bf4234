#include "common/files.h"
#include "fakes/local_ports.h"
#include "fakes/wait_until.h"
#include "integration/console_process.h"
#include "queue/queue_lock.h"

#include <gtest/gtest.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;

// Reports are not listed, so the consoles have nothing to print.
const std::vector<std::string> kSettings = {"PRINT_TYX=N", "PRINT_TYD=N", "PRINT_TXT=Y"};

TEST(ConsoleQueueLockTest, ASecondConsoleOnTheSameQueueRefusesToStartAndNamesTheFirst) {
    ConsoleProcess first(kSettings), second(kSettings);
    second.shareQueueOf(first);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(WaitUntil([&] { return Answers(first.tcpPort()); }, 20s)) << first.output();
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.waitForExit(20s), 1) << second.output();
    const auto holder = ReadFileBytes(first.queue().file(kQueueLockName));
    ASSERT_TRUE(holder && !holder->empty());
    EXPECT_NE(second.output().find(first.queue().path()), std::string::npos) << second.output();
    // The process id as written, without the lock file's line end.
    EXPECT_NE(second.output().find(holder->substr(0, holder->size() - 1) + ")"), std::string::npos)
        << second.output();
    EXPECT_FALSE(Answers(second.tcpPort()));
    EXPECT_TRUE(Answers(first.tcpPort()));
    // The lock goes with the process, even one killed: a console started anew takes it.
    first.kill();
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(WaitUntil([&] { return Answers(second.tcpPort()); }, 20s)) << second.output();
}

} // namespace
} // namespace tyx::test
