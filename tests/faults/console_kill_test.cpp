// The console killed with SIGKILL in the middle of its work and started again on the same queue: every
// report that had arrived whole is printed (once, see below) and nothing half arrived is ever printed.

#include "common/files.h"
#include "fakes/local_ports.h"
#include "faults/fault_support.h"
#include "faults/faulty_ftp_server.h"
#include "faults/printing_fault_test.h"
#include "faults/protocol_sender.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// A pass every five seconds, a poll at start: a restarted console has done its work well within this.
constexpr auto kWorkWait = 60s;
// After the expected jobs, how long a job printed twice would still take to arrive.
constexpr auto kSettle = 2s;

std::string Number(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A peer that takes connections on 127.0.0.1:port and never says a word: a forward to it waits for its
// greeting and answers until the sender gives up.
class SilentPeer {
public:
    explicit SilentPeer(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Connections complete in the backlog; none is ever accepted.
        m_listening = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 4) == 0;
    }
    ~SilentPeer() { ::close(m_fd); }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    bool listening() const { return m_listening; }

private:
    int m_fd;
    bool m_listening = false;
};

class ConsoleKillTest : public PrintingFaultTest {
protected:
    ConsoleKillTest() : PrintingFaultTest(kWorkWait, kSettle) {}

    static bool Listening(const ConsoleProcess& console) {
        return WaitUntil([&] { return Answers(console.tcpPort()); }, 20s);
    }
};

TEST_F(ConsoleKillTest, KilledInThePassEveryReportPrintsOnceAfterRestart) {
    constexpr int kReports = 16, kListings = 8;
    constexpr std::size_t kJobsBeforeKill = 5;
    ConsoleProcess console(PrintOnTestQueueSettings());
    Lines names, markers;
    for (int n = 0; n < kReports; ++n) {
        names.push_back("report" + Number(n));
        console.queue().writeBytes(names.back() + ".TYX", ReportBytes(names.back(), 20));
    }
    for (int n = 0; n < kListings; ++n) {
        names.push_back("listing" + Number(n));
        console.deliver(names.back() + ".TXT", {"Head of " + names.back(), "Tail of " + names.back()});
    }
    for (const std::string& name : names)
        markers.push_back("Tail of " + name);
    ASSERT_TRUE(console.start());
    const std::vector<std::string> before = printer->waitForJobs(kJobsBeforeKill, kWorkWait);
    console.kill();
    ASSERT_GE(before.size(), kJobsBeforeKill) << console.output();
    const Lines atKill = QueueEntries(console.queueFiles());
    const auto waiting = std::count_if(names.begin(), names.end(), [&](const std::string& name) {
        return std::any_of(atKill.begin(), atKill.end(),
                           [&](const std::string& entry) { return entry.rfind(name + ".", 0) == 0; });
    });
    ASSERT_GT(waiting, 0) << "the pass had ended before the kill";

    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()).empty(); }, kWorkWait))
        << testing::PrintToString(console.queueFiles()) << console.output();
    console.kill();
    Lines texts = JobTexts(before);
    const Lines after = printed(markers.size() - before.size());
    texts.insert(texts.end(), after.begin(), after.end());

    int twice = 0;
    for (const std::string& marker : markers) {
        const int count = CountContaining(texts, marker);
        EXPECT_GE(count, 1) << marker << " was lost";
        EXPECT_LE(count, 2) << marker;
        twice += count == 2 ? 1 : 0;
    }
    // Only the report whose job was being submitted at the kill can have printed before its deletion.
    EXPECT_LE(twice, 1);
    EXPECT_EQ(texts.size(), markers.size() + static_cast<std::size_t>(twice));
    RecordReliability(
        "1a", "Console killed (SIGKILL) in a pass printing 16 reports and 8 listings, restarted",
        std::to_string(markers.size() - static_cast<std::size_t>(waiting)) + " done before the kill, " +
            std::to_string(waiting) + " waiting; after restart all " + std::to_string(markers.size()) +
            " printed, " + std::to_string(twice) + " of them twice, none lost, no partial job",
        clock.seconds());
}

TEST_F(ConsoleKillTest, KilledInATcpReceiveThePartIsNeverPrinted) {
    ConsoleProcess console(PrintOnTestQueueSettings());
    ASSERT_TRUE(console.start());
    ASSERT_TRUE(Listening(console)) << console.output();
    const std::string half = ReportBytes("sent report", 60);
    {
        ProtocolSender sender(console.tcpPort());
        ASSERT_TRUE(sender.greeted(ProtocolSender::kAnswerWait));
        ASSERT_TRUE(sender.sendFile("sent.TYX", half, 2));
        console.kill();
    }
    EXPECT_EQ(console.queueFiles(), Lines{".sent.TYX.part"});

    ASSERT_TRUE(console.start());
    ASSERT_TRUE(Listening(console)) << console.output();
    // A pass of the restarted console goes by with the part in the queue.
    std::this_thread::sleep_for(6s);
    EXPECT_TRUE(printer->waitForJobs(0, 0s).empty());
    // The host sends the report again, whole.
    ASSERT_TRUE(SendFileRetrying(console.tcpPort(), "sent.TYX", half, false, 5s, 20s));
    const Lines texts = printed(1);
    ASSERT_EQ(texts.size(), 1u) << console.output();
    EXPECT_EQ(CountContaining(texts, "Tail of sent report"), 1);
    EXPECT_TRUE(WaitUntil([&] { return console.queueFiles().empty(); }, 10s))
        << testing::PrintToString(console.queueFiles());
    RecordReliability("1b",
                      "Console killed during a TCP receive (after 2 of " +
                          std::to_string((half.size() + 899) / 900) + " pieces), restarted, file sent again",
                      "the part stayed as a hidden .part file and was never printed; the file sent again "
                      "printed once, whole",
                      clock.seconds());
}

TEST_F(ConsoleKillTest, KilledInAnFtpDownloadEachReportPrintsOnceAfterRestart) {
    constexpr std::size_t kSize = 200000;
    constexpr int kBytesPerSecond = 25000;
    FaultyFtpServer server(kBytesPerSecond);
    ASSERT_TRUE(server.running());
    std::filesystem::create_directory(server.root().file("in"));
    for (const char* name : {"big1", "big2"})
        server.root().writeBytes(std::string("in/") + name + ".TYX", LargeReportBytes(name, kSize));
    TemporaryFolder connections;
    ConsoleProcess console(PollingSettings(connections, server.host()));
    const auto bigBytes = [&] {
        std::uintmax_t total = 0;
        std::error_code error;
        for (const std::string& name : console.queueFiles())
            if (name.rfind("big", 0) == 0)
                total += std::filesystem::file_size(console.queue().file(name), error);
        return total;
    };

    ASSERT_TRUE(console.start());
    // One report is down, the other half way.
    ASSERT_TRUE(WaitUntil([&] { return bigBytes() > kSize * 5 / 4; }, 20s)) << console.output();
    console.kill();
    const Lines atKill = console.queueFiles();
    EXPECT_TRUE(FileExists(server.root().file("in/big1.TYX")));
    EXPECT_TRUE(FileExists(server.root().file("in/big2.TYX")));

    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil(
        [&] {
            return server.root().fileNames() == Lines{"in"} &&
                   std::filesystem::is_empty(server.root().file("in")) &&
                   QueueEntries(console.queueFiles()).empty();
        },
        kWorkWait))
        << console.output();
    const Lines texts = printed(2);
    EXPECT_EQ(texts.size(), 2u) << testing::PrintToString(atKill);
    EXPECT_EQ(CountContaining(texts, "Tail of big1"), 1);
    EXPECT_EQ(CountContaining(texts, "Tail of big2"), 1);
    RecordReliability(
        "1c", "Console killed during an FTP download (2 reports of 200 kB, about 4 s each), restarted",
        "queue at the kill: " + testing::PrintToString(atKill) + "; after restart " +
            std::to_string(texts.size()) + " jobs: big1 " +
            std::to_string(CountContaining(texts, "Tail of big1")) + "x, big2 " +
            std::to_string(CountContaining(texts, "Tail of big2")) + "x",
        clock.seconds());
}

// A report that ends the console each time it is taken (here: killed twice while it prints, as a crash
// or the service's memory limit would) must not keep a restarted console from printing the others.
TEST_F(ConsoleKillTest, AReportTheConsoleEndsOnTwiceIsHeldAndTheOthersPrint) {
    ConsoleProcess console(PrintOnTestQueueSettings());
    console.queue().writeBytes("a_long.TYX", ReportBytes("a_long", 60000));
    console.queue().writeBytes("b_short.TYX", ReportBytes("b_short", 5));
    const std::string marker = console.queue().file(".tyx-working");
    for (const char* times : {"1", "2"}) {
        ASSERT_TRUE(console.start());
        ASSERT_TRUE(WaitUntil(
            [&] { return ReadFileBytes(marker) == "a_long.TYX\n" + std::string(times) + "\n"; }, kWorkWait))
            << console.output();
        console.kill();
    }
    ASSERT_TRUE(console.start());
    const Lines texts = printed(1);
    console.kill();
    EXPECT_EQ(console.queueFiles(), Lines{"a_long.TY"});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(CountContaining(texts, "Tail of b_short"), 1);
    RecordReliability("1e",
                      "A report the console ended on twice (killed while printing a 60,000-line report), "
                      "restarted a third time",
                      "the report held as " + testing::PrintToString(console.queueFiles()) +
                          "; the next report printed " +
                          std::to_string(CountContaining(texts, "Tail of b_short")) + "x",
                      clock.seconds());
}

TEST_F(ConsoleKillTest, KilledInAForwardTheReportReachesItsPeerAndIsNeverPrintedHere) {
    // The peer stores what arrives without printing it (PRINT_TYX=N), so it can be compared.
    ConsoleProcess peer({"PRINT_TYX=N"});
    ConsoleProcess console(PrintOnTestQueueSettings());
    const std::string travelling = ReportBytes("june", 20);
    const std::string report = "SEND_TO=127.0.0.1:" + std::to_string(peer.tcpPort()) + "\r\n" + travelling;
    console.queue().writeBytes("june.TYX", report);
    Lines atKill;
    {
        SilentPeer silent(peer.tcpPort());
        ASSERT_TRUE(silent.listening());
        ASSERT_TRUE(console.start());
        // The forward is under way once its copy is written (in the console's own folder); a moment later
        // it waits for the peer.
        ASSERT_TRUE(
            WaitUntil([&] { return FileExists(console.workFolder() + "/Forward/june.TYX.$$$$"); }, 20s))
            << console.output();
        std::this_thread::sleep_for(1s);
        console.kill();
        atKill = console.queueFiles();
    }
    // The report was not touched before the peer confirmed it: SEND_TO is still in it.
    EXPECT_EQ(ReadFileBytes(console.queue().file("june.TYX")), report);

    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(WaitUntil([&] { return Answers(peer.tcpPort()); }, 20s)) << peer.output();
    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil([&] { return console.queueFiles().empty(); }, kWorkWait))
        << testing::PrintToString(console.queueFiles()) << console.output();
    // It travels without its SEND_TO, counting the forward.
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadFileBytes(peer.queue().file("june.TYX")) == "FORWARDED=1\r\n" + travelling; }, 5s))
        << testing::PrintToString(peer.queueFiles());
    // A pass of the restarted console goes by: nothing of the report is printed here.
    std::this_thread::sleep_for(6s);
    const auto jobs = printer->waitForJobs(0, 0s);
    EXPECT_TRUE(jobs.empty());
    RecordReliability(
        "1d",
        "Console killed during a forward (its peer silent after the announcement), restarted with "
        "the peer up",
        "queue at the kill: " + testing::PrintToString(atKill) +
            ", the report unchanged with its SEND_TO; after restart its copy was made anew, the "
            "report arrived at the peer whole and was deleted here; " +
            std::to_string(jobs.size()) + " printed here",
        clock.seconds());
}

} // namespace
} // namespace tyx::test
