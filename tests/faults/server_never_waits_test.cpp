// The print server never waits on one peer: peers that trickle, reconnect or are down delay no report
// dropped into the queue, and a report for a peer that was down reaches it once it is back.

#include "common/files.h"
#include "fakes/local_ports.h"
#include "faults/fault_support.h"
#include "faults/protocol_sender.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// A pass every five seconds, and the time CUPS takes to hand a job to its backend.
constexpr auto kPrintWait = 15s;

// While one peer trickles a file (a piece every 1.5 s) and another keeps connecting and dropping its
// connection, a report dropped into the queue prints within a pass.
TEST(ServerNeverWaits, PeersThatTrickleOrReconnectDelayNoReport) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();

    std::atomic<bool> stop = false;
    std::thread trickler([&] {
        ProtocolSender sender(console.tcpPort());
        if (!sender.greeted(5s) || !sender.exchange(".RECEIVE_FILE=slow.TYX"))
            return;
        const std::string bytes = ReportBytes("slow", 200);
        for (std::size_t at = 0; !stop && at < bytes.size(); at += 900) {
            sender.exchange(bytes.substr(at, 900));
            std::this_thread::sleep_for(1500ms);
        }
    });
    std::thread reconnecter([&] {
        while (!stop) {
            ProtocolSender sender(console.tcpPort());
            sender.close();
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(2s);
    const Stopwatch clock;
    console.deliver("local.TYX", {"[HEADER]", "[DATA]", "{\\N}Tail of local"});
    const Lines jobs = printer.waitForJobs(1, kPrintWait);
    const double seconds = clock.seconds();
    stop = true;
    trickler.join();
    reconnecter.join();
    ASSERT_EQ(jobs.size(), 1u) << console.output();
    EXPECT_EQ(CountContaining(JobTexts(jobs), "Tail of local"), 1);
    RecordReliability(
        "6a", "a TCP peer trickling a piece every 1.5 s and another reconnecting without pause",
        "a report dropped meanwhile printed within a pass (" + std::to_string(int(seconds)) + " s)", seconds);
}

// A peer that is down keeps neither the local reports waiting nor its own report for good: the report
// is kept as .NOT_SENT, released again every RESEND_EVERY seconds, and printed by the peer once it is up.
TEST(ServerNeverWaits, AReportForAPeerThatWasDownReachesItOnceItIsUp) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    Lines senderSettings = PrintOnTestQueueSettings();
    senderSettings.push_back("RESEND_EVERY=2");
    ConsoleProcess sender(senderSettings);
    ConsoleProcess peer(PrintOnTestQueueSettings());
    ASSERT_TRUE(sender.start());
    const Stopwatch clock;
    sender.deliver("away.TYX", {"SEND_TO=127.0.0.1:" + std::to_string(peer.tcpPort()), "[HEADER]", "[DATA]",
                                "{\\N}Tail of away"});
    std::this_thread::sleep_for(6s); // the forward is being tried
    sender.deliver("local.TYX", {"[HEADER]", "[DATA]", "{\\N}Tail of local"});
    const Lines local = printer.waitForJobs(1, kPrintWait);
    ASSERT_EQ(local.size(), 1u) << sender.output();
    EXPECT_EQ(CountContaining(JobTexts(local), "Tail of local"), 1);
    const double localSeconds = clock.seconds() - 6;

    ASSERT_TRUE(WaitUntil([&] { return FileExists(sender.queue().file("away.TYX.NOT_SENT")); }, 40s))
        << testing::PrintToString(sender.queueFiles());
    ASSERT_TRUE(peer.start());
    const Lines away = printer.waitForJobs(1, 60s);
    ASSERT_EQ(away.size(), 1u) << sender.output() << peer.output();
    EXPECT_EQ(CountContaining(JobTexts(away), "Tail of away"), 1);
    EXPECT_TRUE(WaitUntil([&] { return sender.queueFiles().empty(); }, 10s))
        << testing::PrintToString(sender.queueFiles());
    const std::string log = ReadFileBytes(sender.queue().file("tyx-jobs.log")).value_or("");
    EXPECT_NE(log.find("\tnot sent\taway.TYX\t"), std::string::npos) << log;
    EXPECT_NE(log.find("\tforwarded\taway.TYX\t"), std::string::npos) << log;
    RecordReliability(
        "6b", "a peer console down while a report for it and a local report are dropped",
        "the local report printed after " + std::to_string(int(localSeconds)) +
            " s; the other kept as .NOT_SENT, sent again (RESEND_EVERY=2) and printed by the peer "
            "once it was up",
        clock.seconds());
}

} // namespace
} // namespace tyx::test
