/*
 * Tests TcpReceiver against a fake connection, two manual timers (idle and settle) and a temporary
 * queue folder. Each arrival is followed by a settle tick, so the tests play a sender: a greeting
 * on acceptance, then an announcement, 900-byte pieces and an end, each answered OK. They cover
 * the stored bytes, the dotted part file used during a transfer, closing when idle, refused peers,
 * names cut to a last component, and dropping NUL padding from text files only.
 */
#include "common/files.h"
#include "console/tcp_receiver.h"
#include "console/tcp_settings.h"
#include "fakes/fake_tcp_client.h"
#include "fakes/manual_timer.h"
#include "fakes/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// 2000 bytes of CRLF-ended text lines, cut to exactly 2000, so the file goes out as pieces of 900,
// 900 and 200.
const std::string kText = [] {
    std::string text;
    for (int line = 0; text.size() < 2000; ++line)
        text += "Line " + std::to_string(line) + " of the report\r\n";
    return text.substr(0, 2000);
}();

class TcpReceiverTest : public testing::Test {
protected:
    TcpReceiverTest() : receiver(connection, idle, settle, queue.path(), TcpSettings{}, Hooks()) {}

    TransferHooks Hooks() {
        return {[this] { ++pauses; }, [this] { ++resumes; },
                [this](const std::string& text) { status.push_back(text); }};
    }
    // Delivers bytes as one arrival; a message whose end is not certain is ended by the quiet period.
    void arrive(const std::string& bytes) {
        receiver.onDataArrived(bytes);
        settle.fire();
    }
    // Plays one whole file: the announcement, pieces of at most 900 bytes, then the end marker,
    // each as its own arrival.
    void sendFile(const std::string& announcedPath, const std::string& bytes, std::size_t piece = 900) {
        arrive(".RECEIVE_FILE=" + announcedPath);
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            arrive(bytes.substr(at, piece));
        arrive(".END_OF_FILE");
    }
    std::vector<std::string> queueNames() const { return queue.fileNames(); }

    test::TemporaryFolder queue;
    test::FakeTcpClient connection;
    test::ManualTimer idle, settle;
    int pauses = 0, resumes = 0;
    std::vector<std::string> status;
    TcpReceiver receiver;
};

TEST_F(TcpReceiverTest, StoresExactlyTheBytesSentUnderTheLastPieceOfTheName) {
    receiver.onConnectionRequest("127.0.0.1");
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(idle.interval(), 60000);
    const std::string withDotPiece = std::string(900, 'x') + "." + std::string(950, 'y');
    sendFile("C:\\Reports\\june.tyx", kText);
    sendFile("b.TYX", withDotPiece);
    sendFile("exact.tyx", std::string(1800, 'z'));
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), kText);
    EXPECT_EQ(ReadFileBytes(queue.file("b.TYX")), withDotPiece);
    EXPECT_EQ(ReadFileBytes(queue.file("exact.tyx")), std::string(1800, 'z'));
    EXPECT_EQ(connection.sent.front(), ".");
    // The greeting, plus for each file one answer for the announcement, each piece and the end.
    // kText gives 3 pieces, withDotPiece's 1851 bytes give 900, 900 and 51, and 1800 bytes give 2,
    // so the total is 1 + 5 + 5 + 4 = 15.
    EXPECT_EQ(connection.sent.size(), 1u + (1 + 3 + 1) + (1 + 3 + 1) + (1 + 2 + 1));
    EXPECT_EQ(std::count(connection.sent.begin(), connection.sent.end(), "OK"), connection.sent.size() - 1);
    EXPECT_EQ((std::vector<std::string>{"Connecting...", "Connection accepted from 127.0.0.1",
                                        "Receiving data..."}),
              std::vector<std::string>(status.begin(), status.begin() + 3));

    arrive(".CLOSE_CONNECTION");
    EXPECT_EQ(connection.sent.back(), "OK"); // the close is not answered
    EXPECT_EQ(connection.closes, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(receiver.serving());
    EXPECT_FALSE(idle.isActive());
}

TEST_F(TcpReceiverTest, AFileInTransitHasANameNoQueueListMatchesAndABrokenOneIsDropped) {
    receiver.onConnectionRequest("127.0.0.1");
    arrive(".RECEIVE_FILE=june.tyx");
    arrive(std::string(900, 'a'));
    // While bytes still arrive, the file sits only under a dotted .part name, so it never shows
    // under the name it will end with.
    EXPECT_EQ(queueNames(), std::vector<std::string>{".june.tyx.part"});
    receiver.onPeerClosed();
    EXPECT_EQ(status.back(), "Connection closed.");
    EXPECT_TRUE(queueNames().empty());
    EXPECT_EQ(resumes, 1);
}

TEST_F(TcpReceiverTest, ALinkPlantedUnderThePartNameIsNotWrittenThrough) {
    test::TemporaryFolder elsewhere;
    const std::string target = elsewhere.writeBytes("bashrc", "kept");
    // Plants a symlink at the part name before the transfer; the stored file must come out whole
    // while the link's target keeps its own bytes.
    std::filesystem::create_symlink(target, queue.file(TcpReceiver::PartialName("june.tyx")));
    receiver.onConnectionRequest("127.0.0.1");
    sendFile("june.tyx", kText);
    EXPECT_EQ(ReadFileBytes(target), "kept");
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), kText);
}

TEST_F(TcpReceiverTest, ASilentConnectionIsClosedAndTheLoopResumes) {
    receiver.onConnectionRequest("::1");
    arrive(".RECEIVE_FILE=june.tyx");
    ASSERT_TRUE(idle.fire());
    EXPECT_EQ(connection.closes, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(queueNames().empty());
    // Data after the idle close gets no answer: sent holds only the greeting and the
    // announcement's OK.
    receiver.onDataArrived(std::string(900, 'a'));
    EXPECT_EQ(connection.sent.back(), "OK"); // nothing answered after the close
    EXPECT_EQ(connection.sent.size(), 2u);
}

TEST_F(TcpReceiverTest, APeerNotAllowedIsClosedAtOnce) {
    receiver.onConnectionRequest("192.168.1.20");
    EXPECT_EQ(connection.closes, 1);
    EXPECT_TRUE(connection.sent.empty());
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(receiver.serving());
    EXPECT_NE(status.back().find("192.168.1.20"), std::string::npos);
}

TEST_F(TcpReceiverTest, HostileNamesStayInsideTheQueueFolder) {
    struct Case {
        std::string announced;
        std::vector<std::string> stored;
    };
    // Names are cut to what follows the last / or \\, and a name that ends up empty or .. stores
    // nothing.
    const Case cases[] = {
        {"..", {}},
        {"C:\\Reports\\..", {}},
        {"reports/", {}},
        {"", {}},
        {"../../etc/cron.d/job", {"job"}},
        {"/etc/passwd", {"passwd"}},
        {"..\\..\\up.tyx", {"up.tyx"}},
        {"june\r\n.tyx", {}}, // a data piece that begins like an announcement
    };
    receiver.onConnectionRequest("127.0.0.1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        sendFile(c.announced, "data");
        EXPECT_EQ(queueNames(), c.stored);
        for (const auto& name : c.stored)
            std::filesystem::remove(queue.file(name));
    }
    // No case may leave up.tyx in the queue folder's parent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(queue.path()).parent_path() / "up.tyx"));
}

TEST_F(TcpReceiverTest, TheNulFillOfAnOlderSendersLastPieceIsDroppedOnlyInTextFiles) {
    struct Case {
        std::string name;
        std::string file;
    };
    const std::string binary = std::string("\x89PNG\0\0", 6) + std::string(994, 'p');
    const Case cases[] = {
        {"short.tyx", kText.substr(0, 1000)}, {"exact.tyx", kText.substr(0, 1800)}, {"picture.png", binary}};
    receiver.onConnectionRequest("127.0.0.1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole 900-byte buffers, NUL where the last read found nothing, and one more for a length that
        // is a multiple of 900.
        std::string padded = c.file + std::string(900 - c.file.size() % 900, '\0');
        sendFile(c.name, padded);
        const bool text = c.name != "picture.png";
        // Only the text names lose the trailing NULs; the binary file, which has NULs among its
        // own bytes, keeps the padding as sent.
        EXPECT_EQ(ReadFileBytes(queue.file(c.name)), text ? c.file : padded);
    }
}

} // namespace
} // namespace tyx
