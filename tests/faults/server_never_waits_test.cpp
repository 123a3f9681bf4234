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

// A soak of the kind that starved the loop: two peer consoles out of step forward reports to the console
// while bursts are dropped into its queue and sent over TCP. Every report prints once, none is lost, and
// a command file dropped in the middle runs within a pass.
TEST(ServerNeverWaits, ASoakOfBurstsAndTwoForwardingPeersPrintsEveryReportOnce) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    constexpr int kBursts = 4, kBurstSize = 25, kPerPeer = 15, kOverTcp = 10;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    ConsoleProcess peerA({"PRINT_TYX=Y", "RESEND_EVERY=5"});
    ConsoleProcess peerB({"PRINT_TYX=Y", "RESEND_EVERY=5"});
    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();
    const Stopwatch clock;
    Lines markers;
    const auto report = [&](const std::string& name, const std::string& sendTo) {
        markers.push_back("Tail of " + name + "."); // the stop: "a1." is not in "a10."
        Lines lines;
        if (!sendTo.empty())
            lines.push_back("SEND_TO=127.0.0.1:" + sendTo);
        lines.insert(lines.end(), {"[HEADER]", "[DATA]", "{\\N}Tail of " + name + "."});
        return lines;
    };
    const std::string port = std::to_string(console.tcpPort());
    for (int n = 0; n < kPerPeer; ++n) {
        peerA.deliver("a" + std::to_string(n) + ".TYX", report("a" + std::to_string(n), port));
        peerB.deliver("b" + std::to_string(n) + ".TYX", report("b" + std::to_string(n), port));
    }
    ASSERT_TRUE(peerA.start());
    std::this_thread::sleep_for(3s); // out of step with A
    ASSERT_TRUE(peerB.start());
    std::thread tcp([&] {
        for (int n = 0; n < kOverTcp; ++n) {
            ProtocolSender sender(console.tcpPort());
            const std::string name = "t" + std::to_string(n);
            if (sender.greeted(5s))
                sender.sendFile(name + ".TYX", "[HEADER]\r\n[DATA]\r\n{\\N}Tail of " + name + ".\r\n");
            std::this_thread::sleep_for(700ms);
        }
    });
    for (int n = 0; n < kOverTcp; ++n)
        markers.push_back("Tail of t" + std::to_string(n) + ".");
    double commandSeconds = -1;
    for (int burst = 0; burst < kBursts; ++burst) {
        for (int n = 0; n < kBurstSize; ++n) {
            const std::string name = "q" + std::to_string(burst) + "_" + std::to_string(n);
            console.deliver(name + ".TYX", report(name, ""));
        }
        if (burst == kBursts / 2) {
            const Stopwatch command;
            console.deliver("probe.CMD", {"OPEN_QUEUE"});
            EXPECT_TRUE(WaitUntil([&] { return !FileExists(console.queue().file("probe.CMD")); }, 15s));
            commandSeconds = command.seconds();
        }
        std::this_thread::sleep_for(4s);
    }
    tcp.join();
    const Lines texts = JobTexts(printer.waitForJobs(markers.size(), 150s));
    int twice = 0;
    Lines lost;
    for (const std::string& marker : markers) {
        const int count = CountContaining(texts, marker);
        if (count == 0)
            lost.push_back(marker);
        twice += count > 1;
    }
    EXPECT_TRUE(lost.empty()) << testing::PrintToString(lost) << console.output()
                              << testing::PrintToString(console.queueFiles())
                              << ReadFileBytes(console.queue().file("tyx-jobs.log")).value_or("")
                              << testing::PrintToString(peerA.queueFiles())
                              << ReadFileBytes(peerA.queue().file("tyx-jobs.log")).value_or("");
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(texts.size(), markers.size());
    EXPECT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()).empty(); }, 10s));
    RecordReliability("6c",
                      "soak: " + std::to_string(kBursts) + " bursts of " + std::to_string(kBurstSize) +
                          " reports, " + std::to_string(kOverTcp) + " over TCP and " +
                          std::to_string(2 * kPerPeer) + " forwarded by two peer consoles out of step",
                      "all " + std::to_string(markers.size()) +
                          " printed once, none lost; a command file "
                          "dropped mid-soak ran after " +
                          std::to_string(int(commandSeconds)) + " s",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
