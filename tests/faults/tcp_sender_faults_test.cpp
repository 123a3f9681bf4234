// Senders that misbehave or crowd the console's TCP receiver: every whole file arrives byte for byte,
// nothing of a broken one stays, and the processing loop always resumes.

#include "common/files.h"
#include "fakes/local_ports.h"
#include "faults/fault_support.h"
#include "faults/protocol_sender.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Reports are not listed (PRINT_TYX=N), so what arrives stays to be compared; listings keep a type
// listed. A silent connection is closed after one second.
const Lines kSettings = {"PRINT_TYX=N", "PRINT_TYD=N", "PRINT_TXT=Y", "TCP_IDLE_TIMEOUT=1"};
// A pass every five seconds.
constexpr auto kPassWait = 15s;

// The bytes of the n-th test file: text of varied length (none, exactly one and two pieces, and
// between), or every fifth one binary with NULs throughout.
std::string FileBytes(int n) {
    const std::size_t size = n == 0   ? 0
                             : n == 1 ? 900
                             : n == 2 ? 1800
                                      : static_cast<std::size_t>(n * 397 % 4000);
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes += n % 5 == 4 ? std::string(1, static_cast<char>(i * 7 % 256))
                            : (i % 9 == 0 ? ".line " : "line ") + std::to_string(i) + " of file " +
                                  std::to_string(n) + "\r\n";
    bytes.resize(size);
    return bytes;
}

std::string FileName(int n) {
    return "file" + std::to_string(n) + ".TYX";
}

class TcpSenderFaultsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(console.start());
        ASSERT_TRUE(WaitUntil([&] { return Answers(console.tcpPort()); }, 20s)) << console.output();
    }

    // True when the processing loop runs again: a command file dropped now is executed (and deleted).
    bool loopRuns() {
        const std::string name = "probe" + std::to_string(++m_probes) + ".CMD";
        console.deliver(name, {"OPEN_QUEUE"});
        return WaitUntil([&] { return !FileExists(console.queue().file(name)); }, kPassWait);
    }

    // True when files first..last-1 are in the queue exactly as sent.
    ::testing::AssertionResult arrivedWhole(int first, int last) {
        for (int n = first; n < last; ++n)
            if (ReadFileBytes(console.queue().file(FileName(n))) != FileBytes(n))
                return ::testing::AssertionFailure() << FileName(n) << " differs or is missing";
        return ::testing::AssertionSuccess();
    }

    ConsoleProcess console{kSettings};
    Stopwatch clock;

private:
    int m_probes = 0;
};

TEST_F(TcpSenderFaultsTest, ASenderThatDisconnectsHalfWayLeavesNothing) {
    const std::string bytes = FileBytes(7) + FileBytes(8) + FileBytes(9);
    {
        ProtocolSender sender(console.tcpPort());
        ASSERT_TRUE(sender.greeted(ProtocolSender::kAnswerWait));
        ASSERT_TRUE(sender.sendFile("cut.TYX", bytes, 2));
    }
    EXPECT_TRUE(WaitUntil([&] { return console.queueFiles().empty(); }, 5s))
        << testing::PrintToString(console.queueFiles());
    EXPECT_TRUE(loopRuns()) << console.output();
    ASSERT_TRUE(SendFileRetrying(console.tcpPort(), "cut.TYX", bytes, true, 5s, 20s));
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(console.queue().file("cut.TYX")) == bytes; }, 5s));
    RecordReliability(
        "3a", "TCP sender disconnects after 2 of " + std::to_string((bytes.size() + 899) / 900) + " pieces",
        "nothing of it left in the queue; the loop resumed; the file sent again arrived "
        "byte-identical",
        clock.seconds());
}

TEST_F(TcpSenderFaultsTest, ASenderThatNeverClosesIsClosedAfterTheIdleTime) {
    ProtocolSender silentFromStart(console.tcpPort());
    ASSERT_TRUE(silentFromStart.greeted(ProtocolSender::kAnswerWait));
    EXPECT_TRUE(silentFromStart.closedByPeer(5s));
    ProtocolSender silentHalfWay(console.tcpPort());
    ASSERT_TRUE(silentHalfWay.greeted(ProtocolSender::kAnswerWait));
    ASSERT_TRUE(silentHalfWay.sendFile("stuck.TYX", FileBytes(9), 1));
    EXPECT_TRUE(silentHalfWay.closedByPeer(5s));
    // The part file goes as the connection ends, which the sender may see a moment earlier.
    EXPECT_TRUE(WaitUntil([&] { return console.queueFiles().empty(); }, 5s))
        << testing::PrintToString(console.queueFiles());
    EXPECT_TRUE(loopRuns()) << console.output();
    RecordReliability("3b", "TCP senders that go silent (TCP_IDLE_TIMEOUT=1): at once, and after 1 piece",
                      "each closed by the console after the idle time; no file left; the loop resumed",
                      clock.seconds());
}

TEST_F(TcpSenderFaultsTest, FiftySendersOneAfterAnotherAllArriveWhole) {
    constexpr int kSenders = 50;
    for (int n = 0; n < kSenders; ++n)
        ASSERT_TRUE(SendFileRetrying(console.tcpPort(), FileName(n), FileBytes(n), n % 2 == 0, 5s, 20s)) << n;
    // The last transfer is complete once its connection has closed.
    EXPECT_TRUE(WaitUntil([&] { return arrivedWhole(0, kSenders); }, 5s)) << arrivedWhole(0, kSenders);
    EXPECT_EQ(console.queueFiles().size(), static_cast<std::size_t>(kSenders));
    EXPECT_TRUE(loopRuns()) << console.output();
    RecordReliability(
        "3c", "50 TCP senders one after another, as fast as they can (0 to 3,999 bytes, text and binary)",
        "all 50 byte-identical; the loop resumed", clock.seconds());
}

TEST_F(TcpSenderFaultsTest, FiveSendersAtOnceAreServedInTurn) {
    constexpr int kSenders = 5;
    std::vector<std::future<int>> senders;
    for (int n = 0; n < kSenders; ++n)
        senders.push_back(std::async(std::launch::async, [this, n] {
            return SendFileRetrying(console.tcpPort(), FileName(n), FileBytes(n), n % 2 == 0, 2s, 40s);
        }));
    int connections = 0;
    for (int n = 0; n < kSenders; ++n) {
        const int used = senders[static_cast<std::size_t>(n)].get();
        EXPECT_GT(used, 0) << n;
        connections += used;
    }
    EXPECT_TRUE(WaitUntil([&] { return arrivedWhole(0, kSenders); }, 5s)) << arrivedWhole(0, kSenders);
    EXPECT_EQ(console.queueFiles().size(), static_cast<std::size_t>(kSenders));
    EXPECT_TRUE(loopRuns()) << console.output();
    RecordReliability("3d", "5 TCP senders at once",
                      "served two at a time, the share of one address (the others wait accepted, "
                      "ungreeted); all 5 files in with " +
                          std::to_string(connections) +
                          " connections (a sender retries after 2 s without greeting), byte-identical; the "
                          "loop resumed",
                      clock.seconds());
}

TEST_F(TcpSenderFaultsTest, MessagesSplitInTwoWritesArriveWholeWithOneAnswerEach) {
    // Each message of a file (announcement, pieces, ".END_OF_FILE") goes in two writes, this far apart.
    const std::chrono::milliseconds pauses[] = {0ms, 30ms, 50ms, 300ms};
    const int files[] = {4, 5, 11}; // binary and text, 367 to 1,985 bytes
    for (const auto pause : pauses) {
        SCOPED_TRACE(pause.count());
        ProtocolSender sender(console.tcpPort());
        ASSERT_TRUE(sender.greeted(5s));
        sender.splitMessages(pause);
        for (const int file : files)
            ASSERT_TRUE(sender.sendFile("C:\\Out\\" + FileName(file), FileBytes(file))) << file;
        ASSERT_TRUE(sender.post(".CLOSE_CONNECTION"));
        EXPECT_TRUE(sender.closedByPeer(5s)); // and no answer more than the messages had
        for (const int file : files) {
            EXPECT_TRUE(WaitUntil([&] { return arrivedWhole(file, file + 1); }, 5s)) << file;
            std::filesystem::remove(console.queue().file(FileName(file)));
        }
    }
    EXPECT_TRUE(loopRuns()) << console.output();
    RecordReliability(
        "3e",
        "TCP sender writing every message (name, pieces, end) in two writes 0, 30, 50 and 300 ms "
        "apart",
        "every file byte-identical under its name; exactly one OK per message; the loop resumed",
        clock.seconds());
}

TEST_F(TcpSenderFaultsTest, AFileThatCannotBeStoredIsNeverAnsweredAtItsEnd) {
    // A name of 252 bytes is allowed, but its part name (".name.part") is longer than a name may be.
    const std::string name = std::string(248, 'n') + ".TYX";
    ProtocolSender sender(console.tcpPort());
    ASSERT_TRUE(sender.greeted(5s));
    ASSERT_TRUE(sender.exchange(".RECEIVE_FILE=" + name));
    ASSERT_TRUE(sender.exchange(FileBytes(5).substr(0, 900)));
    EXPECT_FALSE(sender.exchange(".END_OF_FILE"));
    EXPECT_TRUE(sender.closedByPeer(5s));
    EXPECT_TRUE(console.queueFiles().empty()) << testing::PrintToString(console.queueFiles());
    EXPECT_TRUE(loopRuns()) << console.output();
    RecordReliability("3f", "TCP file whose part file cannot be created (a name of 252 bytes)",
                      "\".END_OF_FILE\" not answered, the connection closed, so the sender keeps the file; "
                      "nothing left in the queue; the loop resumed",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
