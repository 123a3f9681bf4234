/*
 * Tests TcpSender with a fake client, four manual timers and a temporary queue folder, forwarding
 * to port 1001. A job names the files to send, the released report name and the host. timer1 takes
 * up the next entry and connects, timer2 reports the connection once it is up, timer3 starts the
 * announcement, and countdown spends the 20 seconds allowed. The tests cover pieces of the files'
 * exact bytes, answers cut or glued across arrivals, giving up on a silent or wordless peer,
 * stopping at any break in the OK protocol, and renaming an unsent report to .NOT_SENT.
 */
#include "common/files.h"
#include "console/tcp_sender.h"
#include "fakes/fake_tcp_client.h"
#include "fakes/manual_timer.h"
#include "fakes/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class TcpSenderTest : public testing::Test {
protected:
    TcpSenderTest()
        : sender(client, timer1, timer2, timer3, countdown, queue.path(), 1001,
                 {[this] { ++pauses; }, [this] { ++resumes; },
                  [this](const std::string& text) { status.push_back(text); }}) {}

    std::vector<std::string> queueNames() const { return queue.fileNames(); }
    // Lets the sender's timers tick once a second until it gives up, for at most 30 seconds; the seconds
    // it took.
    int secondsUntilGivenUp() {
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
    test::TemporaryFolder pictures;
    test::FakeTcpClient client;
    test::ManualTimer timer1, timer2, timer3, countdown;
    int pauses = 0, resumes = 0;
    std::vector<std::string> status;
    TcpSender sender;
};

TEST_F(TcpSenderTest, SendsEachEntryInPiecesOfExactlyTheFilesBytes) {
    const std::string picture = pictures.writeBytes("logo.bmp", std::string(1800, 'p'));
    const std::string report = "[HEADER]\r\n[DATA]\r\n" + std::string(1000, 'r');
    queue.writeBytes("june.tyx", report);
    // It must be gone once the job ends, as must the released report, while the picture outside
    // the queue stays.
    queue.writeBytes("00000000.$$$", report); // the working copy of the pass that handed the report over
    // The first entry is the picture's full path and is announced under that path; the second is
    // the queued report.
    sender.start({{picture, "june.tyx"}, "june.tyx", "10.0.0.9", {}});
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(countdown.isActive());

    std::vector<std::vector<std::string>> sentPerEntry;
    for (int entry = 0; entry < 2; ++entry) {
        client.sent.clear();
        // Each entry starts from a closed connection, so firing timer3 before the connection is up
        // must announce nothing.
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
        // Answers each piece with OK until the end marker goes out.
        while (client.sent.back() != ".END_OF_FILE")
            sender.onDataArrived("OK");
        EXPECT_FALSE(timer2.isActive());
        sentPerEntry.push_back(client.sent);
    }
    // The picture's 1800 bytes make two full pieces; the report's 18 header bytes plus 1000 make
    // 1018, sent as 900 and 118.
    EXPECT_EQ(sentPerEntry[0], (std::vector<std::string>{".RECEIVE_FILE=" + picture, std::string(900, 'p'),
                                                         std::string(900, 'p'), ".END_OF_FILE"}));
    EXPECT_EQ(sentPerEntry[1], (std::vector<std::string>{".RECEIVE_FILE=june.tyx", report.substr(0, 900),
                                                         report.substr(900), ".END_OF_FILE"}));
    EXPECT_EQ(client.connects, (std::vector<std::string>{"10.0.0.9:1001", "10.0.0.9:1001"}));

    // With both entries sent, this tick finds none left, so it ends the job, resumes processing
    // once and stops every timer.
    ASSERT_TRUE(timer1.fire()); // no entry left: done
    EXPECT_FALSE(sender.busy());
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(queueNames().empty());
    EXPECT_TRUE(FileExists(picture));
    for (const auto* timer : {&timer1, &timer2, &timer3, &countdown})
        EXPECT_FALSE(timer->isActive());
}

TEST_F(TcpSenderTest, ATargetThatNeverAnswersLeavesTheReportAsNotSent) {
    queue.writeBytes("june.txt", "listing");
    queue.writeBytes("june.txt.TYX", "report");
    queue.writeBytes("00000000.$$$", "work");
    sender.start({{"june.txt.TYX"}, "june.txt", "10.0.0.9", {}});
    ASSERT_TRUE(timer1.fire());
    // The twenty countdown ticks spend the 20 seconds, and the sender makes 21 connect attempts in
    // all without ever sending.
    EXPECT_EQ(secondsUntilGivenUp(), 20);
    EXPECT_NE(std::find(status.begin(), status.end(), "No connection"), status.end());
    EXPECT_EQ(status.back(), "Aborting connection...");
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(client.connects.size(), 21u);
    // Only the listing survives, renamed june.txt.NOT_SENT with its bytes kept; the .TYX report
    // and the working copy are gone.
    EXPECT_EQ(queueNames(), std::vector<std::string>{"june.txt.NOT_SENT"});
    EXPECT_EQ(ReadFileBytes(queue.file("june.txt.NOT_SENT")), "listing");
    EXPECT_EQ(resumes, 1);
    for (const auto* timer : {&timer1, &timer2, &timer3, &countdown})
        EXPECT_FALSE(timer->isActive());
}

TEST_F(TcpSenderTest, APeerThatAcceptsButNeverAnswersIsGivenUpToo) {
    queue.writeBytes("june.tyx", "report");
    sender.start({{"june.tyx"}, "june.tyx", "10.0.0.9", {}});
    client.currentState = ConnectionState::Connected;
    ASSERT_TRUE(timer1.fire());
    sender.onDataArrived("."); // a greeting is no answer: it restarts no countdown
    EXPECT_EQ(secondsUntilGivenUp(), 20);
    EXPECT_EQ(client.sent, std::vector<std::string>{".RECEIVE_FILE=june.tyx"});
    EXPECT_EQ(queueNames(), std::vector<std::string>{"june.tyx.NOT_SENT"});
    EXPECT_EQ(resumes, 1);
}

TEST_F(TcpSenderTest, APeerThatBreaksTheProtocolGetsNothingMoreAndTheReportIsKept) {
    struct Case {
        const char* what;
        std::vector<std::string> arrivals;
        std::size_t sentMessages; // ".RECEIVE_FILE=" and the pieces answered before the fault
    };
    // In each case the sender must stop at the first fault, resume processing once and send
    // nothing more, even on a later OK. It must also keep the report as .NOT_SENT, name the host
    // in its status and stop every timer.
    const Case cases[] = {
        {"an answer that holds OK", {".", "+OK"}, 1}, {"another service's greeting", {"220 ready\r\n"}, 1},
        {"an answer without a greeting", {"OK"}, 1},  {"an answer in lower case", {".ok"}, 1},
        {"two answers to one message", {".OKOK"}, 1}, {"more after a good answer", {".OK", "OK\r\n"}, 2},
    };
    // 2000 bytes need three pieces, so a fault after the first answer still leaves pieces unsent.
    const std::string report = std::string(2000, 'r');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        queue.writeBytes("june.tyx", report);
        client.sent.clear();
        status.clear();
        resumes = 0;
        sender.start({{"june.tyx"}, "june.tyx", "10.0.0.9", {}});
        client.currentState = ConnectionState::Connected;
        ASSERT_TRUE(timer1.fire());
        ASSERT_TRUE(timer3.fire());
        for (const auto& bytes : c.arrivals)
            sender.onDataArrived(bytes);
        EXPECT_FALSE(sender.busy());
        EXPECT_EQ(resumes, 1);
        // Most cases stop after the announcement alone. Only ".OK" followed by "OK\r\n" reaches
        // two messages, because the good answer lets the first piece go before the extra bytes
        // break the protocol.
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

TEST(ConnectionStateTextTest, NamesEveryState) {
    // Connecting and Resolving share one text that carries the seconds left; the host and file
    // name appear only in the Connected text.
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
