// Reports that meet in one queue folder: two consoles started on it, and two arrivals under one name.
// Each report is printed once, and none takes the place of another.

#include "common/files.h"
#include "common/text.h"
#include "fakes/local_ports.h"
#include "faults/fault_support.h"
#include "faults/printing_fault_test.h"
#include "faults/protocol_sender.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"
#include "queue/queue_lock.h"

#include <gtest/gtest.h>
#include <thread>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

constexpr auto kWorkWait = 60s;
// After the expected jobs, how long a job printed twice would still take to arrive.
constexpr auto kSettle = 6s;

class QueueSharingTest : public PrintingFaultTest {
protected:
    QueueSharingTest() : PrintingFaultTest(kWorkWait, kSettle) {}

    // True when the console executed a command file with command (it is deleted once executed).
    static bool Commanded(const ConsoleProcess& console, const std::string& command) {
        const std::string name = command + ".CMD";
        console.deliver(name, {command});
        return WaitUntil([&] { return !FileExists(console.queue().file(name)); }, 20s);
    }
};

TEST_F(QueueSharingTest, ASecondConsoleOnTheQueueIsRefusedAndEachReportPrintsOnce) {
    constexpr int kReports = 12;
    ConsoleProcess first(PrintOnTestQueueSettings());
    ConsoleProcess second(PrintOnTestQueueSettings());
    second.shareQueueOf(first);
    Lines markers;
    for (int n = 0; n < kReports; ++n) {
        // Two digits, so that no marker is the start of another.
        const std::string name = "report" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        first.queue().writeBytes(name + ".TYX", ReportBytes(name, 20));
        markers.push_back("Tail of " + name);
    }
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(WaitUntil([&] { return FileExists(first.queue().file(kQueueLockName)); }, 20s));
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.waitForExit(20s), 1) << second.output();
    // The lock file holds the first console's process id and a line end.
    const std::string holder =
        NthField(ReadFileBytes(first.queue().file(kQueueLockName)).value_or(""), 1, "\n");
    ASSERT_FALSE(holder.empty());
    EXPECT_NE(second.output().find(first.queue().path()), std::string::npos) << second.output();
    EXPECT_NE(second.output().find(holder), std::string::npos) << second.output();

    const Lines texts = printed(markers.size());
    int once = 0;
    for (const std::string& marker : markers) {
        EXPECT_EQ(CountContaining(texts, marker), 1) << marker;
        once += CountContaining(texts, marker) == 1 ? 1 : 0;
    }
    EXPECT_EQ(texts.size(), markers.size()) << first.output();
    RecordReliability("5a",
                      "A second console started on the queue folder of a running one, 12 reports waiting",
                      "the second refused to start (exit 1), naming the folder and the first's process id; " +
                          std::to_string(once) + " of 12 printed once, none twice",
                      clock.seconds());
}

TEST_F(QueueSharingTest, TwoTcpSendersWithOneNameAreBothStoredAndPrinted) {
    ConsoleProcess console(PrintOnTestQueueSettings());
    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();
    // Closed, so that the first report still waits in the queue when the second arrives.
    ASSERT_TRUE(Commanded(console, "CLOSE_QUEUE"));
    for (const char* sender : {"first sender", "second sender"})
        ASSERT_TRUE(
            SendFileRetrying(console.tcpPort(), "invoice.TYX", ReportBytes(sender, 20), true, 5s, 20s));
    EXPECT_EQ(console.queueFiles(), (Lines{"invoice(2).TYX", "invoice.TYX"}));
    ASSERT_TRUE(Commanded(console, "OPEN_QUEUE"));

    const Lines texts = printed(2);
    EXPECT_EQ(texts.size(), 2u) << console.output();
    EXPECT_EQ(CountContaining(texts, "Tail of first sender"), 1);
    EXPECT_EQ(CountContaining(texts, "Tail of second sender"), 1);
    RecordReliability("5b",
                      "Two TCP senders deliver invoice.TYX one after the other while the queue is closed",
                      "both stored (the second as invoice(2).TYX, said in the status bar); after OPEN_QUEUE "
                      "each printed once",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
