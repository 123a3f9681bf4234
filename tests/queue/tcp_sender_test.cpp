/*
 * Tests TcpSender, which forwards a queued report and its pictures to the address in the report's
 * SEND_TO line, through a fake client and manual timers. timer1 starts a connect, timer2 checks
 * the connection and waits for the final answer, timer3 sends, and countdown ticks through the 20
 * seconds the sender waits. Each file is announced with ".RECEIVE_FILE=", sent in pieces of up to
 * 900 bytes and closed with ".END_OF_FILE"; the peer greets with "." and answers each message with
 * an exact "OK". A confirmed report end removes the queue entry and its travelling copy. A
 * timeout, a lost connection or a protocol fault keeps the report under a NOT_SENT name, and each
 * forward reports its end once through the ForwardEnd callback.
 */
#include "common/files.h"
#include "common/language.h"
#include "fakes/fake_tcp_client.h"
#include "fakes/manual_timer.h"
#include "fakes/test_support.h"
#include "queue/queue_arrival.h"
#include "queue/tcp_sender.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class TcpSenderTest : public testing::Test {
protected:
    // Status lines and forward ends are collected in the fixture's vectors; the two empty
    // callbacks are not exercised. Every connect in these tests goes to port 1001.
    TcpSenderTest()
        : sender(client, timer1, timer2, timer3, countdown, queue.path(), 1001,
                 {[this](const std::string& text) { status.push_back(text); },
                  {},
                  [this](const ForwardEnd& end) { ends.push_back(end); },
                  {}}) {}

    std::vector<std::string> queueNames() const { return queue.fileNames(); }
    // A report waiting in the queue with its SEND_TO, and the copy of it that travels, in a folder of the
    // console's own; the job of its forward.
    ForwardJob queueReport(const std::string& name, const std::string& travelling,
                           std::vector<std::string> pictures = {}) {
        // The queue file starts with its SEND_TO line, while the travelling copy holds only the
        // report, so what is sent lacks that line.
        queue.writeBytes(name, "SEND_TO=10.0.0.9\r\n" + travelling);
        const std::string copy = own.writeBytes(name + std::string(kForwardCopySuffix), travelling);
        // The report's name is placed after the pictures, so every picture is sent before the
        // report.
        pictures.push_back(name);
        return {pictures, name, "10.0.0.9", {}, copy};
    }
    // Connects and sends the current entry through to its ".END_OF_FILE", whose answer is left to the
    // test.
    void sendUpToEnd() {
        // With the client already connected, timer1 and timer3 announce the file, and ".OK"
        // delivers the greeting and the first answer together; each further "OK" lets the next
        // piece go.
        client.currentState = ConnectionState::Connected;
        ASSERT_TRUE(timer1.fire());
        ASSERT_TRUE(timer3.fire());
        sender.onDataArrived(".OK");
        while (client.sent.back() != ".END_OF_FILE")
            sender.onDataArrived("OK");
    }
    // Lets the sender's timers tick once a second until it gives up, for at most 30 seconds; the seconds
    // it took.
    int secondsUntilGivenUp() {
        // countdown ticks first, then timer2 and timer3 get their turn in the same second; the
        // 30-second cap ends the loop even if the sender never gives up.
        int seconds = 0;
        while (sender.busy() && seconds < 30) {
            ++seconds;
            countdown.fire();
            timer2.fire();
            timer3.fire();
        }
        return seconds;
    }

    test::TemporaryFolder queue;
    test::TemporaryFolder own;
    test::TemporaryFolder pictures;
    test::FakeTcpClient client;
    test::ManualTimer timer1, timer2, timer3, countdown;
    std::vector<ForwardEnd> ends;
    std::vector<std::string> status;
    TcpSender sender;
};

TEST_F(TcpSenderTest, SendsEachEntryInPiecesOfExactlyTheFilesBytes) {
    const std::string picture = pictures.writeBytes("logo.bmp", std::string(1800, 'p'));
    const std::string report = "[HEADER]\r\n[DATA]\r\n" + std::string(1000, 'r');
    sender.start(queueReport("june.tyx", report, {picture}));
    const auto queued = ReadFileBytes(queue.file("june.tyx"));
    EXPECT_TRUE(sender.forwarding("june.tyx"));
    EXPECT_TRUE(countdown.isActive());

    std::vector<std::vector<std::string>> sentPerEntry;
    // Each entry, the picture first and then the report, gets its own connection. The 1800 picture
    // bytes go as two pieces of 900. The report's 1018 bytes, 18 of header lines and 1000 of data,
    // go as 900 and 118.
    for (int entry = 0; entry < 2; ++entry) {
        client.sent.clear();
        client.currentState = ConnectionState::Closed;
        ASSERT_TRUE(timer1.fire());
        EXPECT_FALSE(timer1.isActive());
        EXPECT_EQ(status.back(), "Trying 10.0.0.9...20 secs remaining.");
        timer3.fire();
        EXPECT_TRUE(client.sent.empty()); // not connected yet: nothing announced
        client.currentState = ConnectionState::Connected;
        ASSERT_TRUE(timer2.fire());
        EXPECT_EQ(status.back(), "Connected to 10.0.0.9 " + (entry == 0 ? picture : std::string("june.tyx")));
        ASSERT_TRUE(timer3.fire());
        EXPECT_EQ(status.back(), "Sending data..");
        if (entry == 0) {
            sender.onDataArrived(".");
            sender.onDataArrived("O"); // the greeting and the first answer, the answer cut in two
            sender.onDataArrived("K");
        } else {
            sender.onDataArrived(".OK"); // the greeting glued to the first answer
        }
        while (client.sent.back() != ".END_OF_FILE")
            sender.onDataArrived("OK");
        sentPerEntry.push_back(client.sent);
        // Until the peer confirms the end, the queue holds the report as it came, SEND_TO and all.
        EXPECT_TRUE(timer2.isActive());
        EXPECT_FALSE(timer1.isActive()); // no next entry before the answer
        EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), queued);
        EXPECT_TRUE(sender.busy());
        // This "OK" confirms the end and stops timer2; for the report it also ends the whole
        // forward.
        sender.onDataArrived("OK");
        EXPECT_FALSE(timer2.isActive());
    }
    EXPECT_EQ(sentPerEntry[0], (std::vector<std::string>{".RECEIVE_FILE=" + picture, std::string(900, 'p'),
                                                         std::string(900, 'p'), ".END_OF_FILE"}));
    EXPECT_EQ(sentPerEntry[1], (std::vector<std::string>{".RECEIVE_FILE=june.tyx", report.substr(0, 900),
                                                         report.substr(900), ".END_OF_FILE"}));
    EXPECT_EQ(client.connects, (std::vector<std::string>{"10.0.0.9:1001", "10.0.0.9:1001"}));

    EXPECT_FALSE(sender.busy()); // the report's confirmed end ends the forward at once
    EXPECT_EQ(client.sent.size(), sentPerEntry[1].size());
    EXPECT_EQ(ends.size(), 1u);
    // The confirmed report leaves the queue empty, while the picture, kept outside the queue, is
    // left alone.
    EXPECT_TRUE(queueNames().empty());
    EXPECT_TRUE(FileExists(picture));
    for (const auto* timer : {&timer1, &timer2, &timer3, &countdown})
        EXPECT_FALSE(timer->isActive());
}

TEST_F(TcpSenderTest, ATargetThatNeverAnswersLeavesTheReportAsNotSent) {
    queue.writeBytes("june.txt", "listing");
    // The report "june.txt.TYX" stands for the released listing "june.txt"; releasedName ties them
    // together, so a failed forward keeps the listing itself.
    ForwardJob job = queueReport("june.txt.TYX", "report");
    job.releasedName = "june.txt";
    sender.start(std::move(job));
    EXPECT_TRUE(sender.forwarding("june.txt.TYX"));
    ASSERT_TRUE(timer1.fire());
    // Nothing ever connects, so the sender gives up after 20 ticks, having made 21 connect
    // attempts in that time.
    EXPECT_EQ(secondsUntilGivenUp(), 20);
    EXPECT_NE(std::find(status.begin(), status.end(), "No connection"), status.end());
    EXPECT_EQ(status.back(), "Aborting connection...");
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(client.connects.size(), 21u);
    // The report file is gone and the listing is kept, with its own bytes, as "june.txt.NOT_SENT".
    // The end names that file in keptAs and gives the no-connection message followed by the host.
    EXPECT_EQ(queueNames(), std::vector<std::string>{"june.txt.NOT_SENT"});
    EXPECT_EQ(ReadFileBytes(queue.file("june.txt.NOT_SENT")), "listing");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].sent);
    EXPECT_EQ(ends[0].keptAs, "june.txt.NOT_SENT");
    EXPECT_EQ(ends[0].reason, Message(Msg::NoConnectionToReceivingPrint) + " 10.0.0.9");
    for (const auto* timer : {&timer1, &timer2, &timer3, &countdown})
        EXPECT_FALSE(timer->isActive());

    // A second report of the same name that is not sent is kept beside the first, never over it.
    queue.writeBytes("june.txt", "listing 2");
    job = queueReport("june.txt.TYX", "report");
    job.releasedName = "june.txt";
    sender.start(std::move(job));
    ASSERT_TRUE(timer1.fire());
    EXPECT_EQ(secondsUntilGivenUp(), 20);
    // The number goes before ".txt", as in FreeArrivalName. ReleaseNotSent returns two entries and
    // restores both files to their released names.
    EXPECT_EQ(queueNames(), (std::vector<std::string>{"june(2).txt.NOT_SENT", "june.txt.NOT_SENT"}));
    EXPECT_EQ(ReadFileBytes(queue.file("june(2).txt.NOT_SENT")), "listing 2");
    EXPECT_EQ(ReleaseNotSent(queue.path()).size(), 2u);
    EXPECT_EQ(queueNames(), (std::vector<std::string>{"june(2).txt", "june.txt"}));
}

// Only an exact "OK" restarts the countdown: a peer that accepts and then never quite answers is given up.
TEST_F(TcpSenderTest, APeerThatAcceptsButNeverAnswersIsGivenUpToo) {
    const struct {
        const char* what;
        std::vector<std::string> arrivals;
    } cases[] = {
        {"silent", {}},
        {"a greeting only", {"."}},
        {"half an answer", {".", "O"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.sent.clear();
        ends.clear();
        sender.start(queueReport("june.tyx", "report"));
        client.currentState = ConnectionState::Connected;
        ASSERT_TRUE(timer1.fire());
        for (const auto& bytes : c.arrivals)
            sender.onDataArrived(bytes);
        // Whether the peer stays silent, only greets or sends half an answer, the countdown runs
        // out at 20 seconds, and only the announcement has gone out.
        EXPECT_EQ(secondsUntilGivenUp(), 20);
        EXPECT_EQ(client.sent, std::vector<std::string>{".RECEIVE_FILE=june.tyx"});
        EXPECT_EQ(queueNames(), std::vector<std::string>{"june.tyx.NOT_SENT"});
        EXPECT_EQ(ends.size(), 1u);
        std::filesystem::remove(queue.file("june.tyx.NOT_SENT"));
    }
}

// The peer may or may not have stored a file whose end it never confirmed: the report is kept whole for
// the operator, never deleted, and not sent a second time.
TEST_F(TcpSenderTest, AConnectionLostBeforeAnEndIsConfirmedKeepsTheReport) {
    const std::string picture = pictures.writeBytes("logo.bmp", "picture");
    const struct {
        const char* what;
        std::vector<std::string> pictures;
    } cases[] = {{"after the report's end", {}}, {"after a picture's end", {picture}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.sent.clear();
        ends.clear();
        sender.start(queueReport("june.tyx", "[HEADER]\r\n[DATA]\r\n", c.pictures));
        const auto queued = ReadFileBytes(queue.file("june.tyx"));
        sendUpToEnd();
        // The connection closes after ".END_OF_FILE" but before its "OK", and timer2 finds the
        // loss. The forward ends, and the report, SEND_TO line included, is kept under NOT_SENT.
        // In the picture case the report itself was never sent.
        client.currentState = ConnectionState::Closed;
        ASSERT_TRUE(timer2.fire());
        EXPECT_FALSE(sender.busy());
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_EQ(client.sent.back(), ".END_OF_FILE");
        EXPECT_EQ(queueNames(), std::vector<std::string>{"june.tyx.NOT_SENT"});
        EXPECT_EQ(ReadFileBytes(queue.file("june.tyx.NOT_SENT")), queued);
        std::filesystem::remove(queue.file("june.tyx.NOT_SENT"));
    }
}

TEST_F(TcpSenderTest, AForwardHandedOverWhileOneRunsWaitsItsTurnWithItsReportUntouched) {
    sender.start(queueReport("a.tyx", "first"));
    sender.start(queueReport("b.tyx", "second"));
    const auto second = ReadFileBytes(queue.file("b.tyx"));
    sendUpToEnd();
    sender.onDataArrived("OK");
    // Once the first forward ends, only the second report and its travelling copy remain, with the
    // report's bytes unchanged, and the sender stays busy.
    EXPECT_EQ(queueNames(), std::vector<std::string>{"b.tyx"});
    EXPECT_EQ(own.fileNames(), std::vector<std::string>{"b.tyx.$$$$"});
    EXPECT_EQ(ReadFileBytes(queue.file("b.tyx")), second);
    EXPECT_TRUE(sender.busy());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].sent);
    EXPECT_FALSE(sender.forwarding("a.tyx"));
    EXPECT_TRUE(sender.forwarding("b.tyx")); // the loop passes over it

    client.sent.clear();
    sendUpToEnd();
    sender.onDataArrived("OK");
    // The six-byte report fits in one piece.
    EXPECT_EQ(client.sent, (std::vector<std::string>{".RECEIVE_FILE=b.tyx", "second", ".END_OF_FILE"}));
    EXPECT_FALSE(sender.busy());
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_TRUE(queueNames().empty());
    EXPECT_TRUE(own.fileNames().empty());
}

TEST_F(TcpSenderTest, ACopyLeftByAConsoleEndedDuringAForwardGoesAndItsReportStays) {
    queue.writeBytes("june.tyx", "SEND_TO=10.0.0.9\r\n");
    queue.writeBytes("june.tyx.$$$$", "");
    // removeLeftCopies deletes the leftover travelling copy from the queue folder, while the
    // report it came from stays.
    sender.removeLeftCopies();
    EXPECT_EQ(queueNames(), std::vector<std::string>{"june.tyx"});
}

TEST_F(TcpSenderTest, APeerThatBreaksTheProtocolGetsNothingMoreAndTheReportIsKept) {
    struct Case {
        const char* what;
        std::vector<std::string> arrivals;
        std::size_t sentMessages; // ".RECEIVE_FILE=" and the pieces answered before the fault
    };
    // Each arrival breaks the rule of one "." greeting followed by exactly "OK" per message: extra
    // characters, a foreign greeting, no greeting, lower case or a doubled answer. The sender
    // stops at once, without waiting for the countdown: it keeps the report as NOT_SENT, names the
    // host in its last status and stops every timer. A later "OK" sends nothing more. In the last
    // case ".OK" was valid, so the first 900-byte piece of the 2000-byte report had already gone.
    const Case cases[] = {
        {"an answer that holds OK", {".", "+OK"}, 1}, {"another service's greeting", {"220 ready\r\n"}, 1},
        {"an answer without a greeting", {"OK"}, 1},  {"an answer in lower case", {".ok"}, 1},
        {"two answers to one message", {".OKOK"}, 1}, {"more after a good answer", {".OK", "OK\r\n"}, 2},
    };
    const std::string report = std::string(2000, 'r');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.sent.clear();
        status.clear();
        ends.clear();
        sender.start(queueReport("june.tyx", report));
        client.currentState = ConnectionState::Connected;
        ASSERT_TRUE(timer1.fire());
        ASSERT_TRUE(timer3.fire());
        for (const auto& bytes : c.arrivals)
            sender.onDataArrived(bytes);
        EXPECT_FALSE(sender.busy());
        EXPECT_EQ(ends.size(), 1u);
        ASSERT_EQ(client.sent.size(), c.sentMessages);
        EXPECT_EQ(client.sent.front(), ".RECEIVE_FILE=june.tyx");
        sender.onDataArrived("OK");
        EXPECT_EQ(client.sent.size(), c.sentMessages);
        EXPECT_EQ(queueNames(), std::vector<std::string>{"june.tyx.NOT_SENT"});
        EXPECT_NE(status.back().find("10.0.0.9"), std::string::npos);
        for (const auto* timer : {&timer1, &timer2, &timer3, &countdown})
            EXPECT_FALSE(timer->isActive());
        std::filesystem::remove(queue.file("june.tyx.NOT_SENT"));
    }
}

// Connecting and Resolving share the countdown text built from the seconds argument, and the
// Connected text joins the host and the file name.
TEST(ConnectionStateTextTest, NamesEveryState) {
    const std::pair<ConnectionState, std::string> cases[] = {
        {ConnectionState::Closed, "No connection"},
        {ConnectionState::Pending, "Pending conection..."},
        {ConnectionState::Connecting, "Connecting...7 secs. remaining."},
        {ConnectionState::Resolving, "Connecting...7 secs. remaining."},
        {ConnectionState::Resolved, "Connection Solved"},
        {ConnectionState::Connected, "Connected to host a.tyx"},
        {ConnectionState::Closing, "Closing connection."},
        {ConnectionState::Error, "Connection error. Remote server down?"},
    };
    for (const auto& [state, text] : cases)
        EXPECT_EQ(ConnectionStateText(state, 7, "host", "a.tyx"), text);
}

} // namespace
} // namespace tyx
