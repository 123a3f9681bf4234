/*
 * Drives TcpReceiver through a fake TCP client and three manually fired timers, checking what it
 * stores in a temporary queue folder and what it answers. Each message goes in through
 * onDataArrived and is ended by firing the settle timer. The idle timer stands for a silent
 * connection, and the deadline timer is fired once per second of a transfer. A connection begins
 * with onConnectionRequest, which greets an admitted peer with ".". Each accepted announcement,
 * data piece and end marker then draws one "OK". Files are written under a dot-prefixed part name
 * and appear under their own name only when complete.
 */
#include "common/files.h"
#include "fakes/fake_tcp_client.h"
#include "fakes/manual_timer.h"
#include "fakes/test_support.h"
#include "queue/tcp_settings.h"
#include "transfer/tcp_receiver.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// Exactly 2000 bytes of CRLF-ended lines, cut mid-line, so in 900-byte pieces it goes as 900, 900
// and a 200-byte last piece.
const std::string kText = [] {
    std::string text;
    for (int line = 0; text.size() < 2000; ++line)
        text += "Line " + std::to_string(line) + " of the report\r\n";
    return text.substr(0, 2000);
}();

class TcpReceiverTest : public testing::Test {
protected:
    // receiver is declared last, so the folder, client, timers and status list it is handed are
    // built before it is.
    TcpReceiverTest() : receiver(connection, idle, settle, deadline, queue.path(), TcpSettings{}, Hooks()) {}

    TransferHooks Hooks() {
        // Only the first hook is set: it records each status text the receiver reports, in order.
        return {[this](const std::string& text) { status.push_back(text); }, {}, {}, {}};
    }
    // Delivers bytes as one arrival; a message whose end is not certain is ended by the quiet period.
    void arrive(const std::string& bytes) {
        receiver.onDataArrived(bytes);
        settle.fire();
    }
    // Sends one whole file as a sender would: the announcement, then pieces of at most piece
    // bytes, then the end marker, each ended by the quiet period.
    void sendFile(const std::string& announcedPath, const std::string& bytes, std::size_t piece = 900) {
        arrive(".RECEIVE_FILE=" + announcedPath);
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            arrive(bytes.substr(at, piece));
        arrive(".END_OF_FILE");
    }
    std::vector<std::string> queueNames() const { return queue.fileNames(); }

    test::TemporaryFolder queue;
    test::FakeTcpClient connection;
    test::ManualTimer idle, settle, deadline;
    std::vector<std::string> status;
    TcpReceiver receiver;
};

TEST_F(TcpReceiverTest, StoresExactlyTheBytesSentUnderTheLastPieceOfTheName) {
    receiver.onConnectionRequest("127.0.0.1");
    EXPECT_TRUE(receiver.serving());
    EXPECT_EQ(idle.interval(), 60000);
    // 1851 bytes. Its second 900-byte piece begins with ".", so a data piece that looks like a
    // command must still be stored as data.
    const std::string withDotPiece = std::string(900, 'x') + "." + std::string(950, 'y');
    sendFile("C:\\Reports\\june.tyx", kText);
    sendFile("b.TYX", withDotPiece);
    sendFile("exact.tyx", std::string(1800, 'z'));
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), kText);
    EXPECT_EQ(ReadFileBytes(queue.file("b.TYX")), withDotPiece);
    EXPECT_EQ(ReadFileBytes(queue.file("exact.tyx")), std::string(1800, 'z'));
    EXPECT_EQ(connection.sent.front(), ".");
    // One greeting, then for each file one answer for the name, one per piece and one for the end.
    // 2000 and 1851 bytes make three pieces each and 1800 bytes make two, giving 15.
    EXPECT_EQ(connection.sent.size(), 1u + (1 + 3 + 1) + (1 + 3 + 1) + (1 + 2 + 1));
    EXPECT_EQ(std::count(connection.sent.begin(), connection.sent.end(), "OK"), connection.sent.size() - 1);
    EXPECT_EQ((std::vector<std::string>{"Connecting...", "Connection accepted from 127.0.0.1",
                                        "Receiving data..."}),
              std::vector<std::string>(status.begin(), status.begin() + 3));

    arrive(".CLOSE_CONNECTION");
    EXPECT_EQ(connection.sent.back(), "OK"); // the close is not answered
    EXPECT_EQ(connection.closes, 1);
    EXPECT_FALSE(receiver.serving());
    EXPECT_FALSE(idle.isActive());
}

TEST_F(TcpReceiverTest, AFileInTransitHasANameNoQueueListMatchesAndABrokenOneIsDropped) {
    receiver.onConnectionRequest("127.0.0.1");
    arrive(".RECEIVE_FILE=june.tyx");
    arrive(std::string(900, 'a'));
    // Mid-file the data sits only under the part name, and the peer closing removes it.
    EXPECT_EQ(queueNames(), std::vector<std::string>{".june.tyx.part"});
    receiver.onPeerClosed();
    EXPECT_EQ(status.back(), "Connection closed.");
    EXPECT_TRUE(queueNames().empty());
    EXPECT_FALSE(receiver.serving());
}

TEST_F(TcpReceiverTest, ALinkPlantedUnderThePartNameIsNotWrittenThrough) {
    test::TemporaryFolder elsewhere;
    const std::string target = elsewhere.writeBytes("bashrc", "kept");
    // The link is planted before the connection; the transfer must leave the target's bytes
    // untouched yet still store the file.
    std::filesystem::create_symlink(target, queue.file(TcpReceiver::partialName("june.tyx")));
    receiver.onConnectionRequest("127.0.0.1");
    sendFile("june.tyx", kText);
    EXPECT_EQ(ReadFileBytes(target), "kept");
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), kText);
}

TEST_F(TcpReceiverTest, ASilentConnectionIsClosed) {
    receiver.onConnectionRequest("::1");
    arrive(".RECEIVE_FILE=june.tyx");
    // With a file announced and no data yet, firing the idle timer ends the connection and leaves
    // no part behind.
    ASSERT_TRUE(idle.fire());
    EXPECT_EQ(connection.closes, 1);
    EXPECT_FALSE(receiver.serving());
    EXPECT_TRUE(queueNames().empty());
    receiver.onDataArrived(std::string(900, 'a'));
    EXPECT_EQ(connection.sent.back(), "OK"); // nothing answered after the close
    // Two answers only: the greeting and the announcement.
    EXPECT_EQ(connection.sent.size(), 2u);
}

TEST_F(TcpReceiverTest, APeerNotAllowedIsClosedAtOnce) {
    // Under default settings this address is not admitted: there is no greeting, one close, and a
    // status that names the peer.
    receiver.onConnectionRequest("192.168.1.20");
    EXPECT_EQ(connection.closes, 1);
    EXPECT_TRUE(connection.sent.empty());
    EXPECT_FALSE(receiver.serving());
    EXPECT_NE(status.back().find("192.168.1.20"), std::string::npos);
}

TEST_F(TcpReceiverTest, HostileNamesStayInsideTheQueueFolder) {
    struct Case {
        std::string announced;
        std::vector<std::string> stored;
    };
    // Names are cut after the last "/" or "\", so "../../etc/cron.d/job" becomes "job". A name is
    // refused, and the connection ended, if what remains is empty, is "..", holds a line break or
    // is one the console uses itself.
    const Case cases[] = {
        {"..", {}},
        {"C:\\Reports\\..", {}},
        {"reports/", {}},
        {"", {}},
        {"../../etc/cron.d/job", {"job"}},
        {"/etc/passwd", {"passwd"}},
        {"..\\..\\up.tyx", {"up.tyx"}},
        {"june\r\n.tyx", {}}, // a data piece that begins like an announcement
        {"tyx-jobs.log", {}}, // the console's own names: the job log, the lock, the work files
        {"C:\\.tyx-queue.lock", {}},
        {"00000000.$$$", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        // Each case needs a new connection, since a refused name leaves the receiver no longer
        // serving.
        receiver.onConnectionRequest("127.0.0.1");
        sendFile(c.announced, "data");
        EXPECT_EQ(queueNames(), c.stored);
        EXPECT_EQ(receiver.serving(), !c.stored.empty()); // ".END_OF_FILE" of a refused name is not answered
        for (const auto& name : c.stored)
            std::filesystem::remove(queue.file(name));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(queue.path()).parent_path() / "up.tyx"));
}

// REMOTE_COMMANDS=N: a command file is refused like a bad name, and its end is not answered.
TEST_F(TcpReceiverTest, ACommandFileIsRefusedWhereRemoteCommandsAreOff) {
    TcpSettings settings;
    settings.remoteCommands = false;
    test::FakeTcpClient other;
    // This receiver has its own fake client and settings but shares the fixture's timers and queue
    // folder.
    TcpReceiver strict(other, idle, settle, deadline, queue.path(), settings, Hooks());
    strict.onConnectionRequest("127.0.0.1");
    for (const char* message : {".RECEIVE_FILE=stop.CMD", "SHUTDOWN\r\n", ".END_OF_FILE"}) {
        strict.onDataArrived(message);
        settle.fire();
    }
    // The announcement is refused, so the command text is never stored and the connection ends
    // once.
    EXPECT_TRUE(queueNames().empty());
    EXPECT_EQ(other.closes, 1);
}

// MAX_RECEIVE: the piece that takes a file past it is not answered, the connection closes and the part
// goes; a file within it on the same settings is stored.
TEST_F(TcpReceiverTest, AFileLargerThanMaxReceiveIsRefusedAsItGrows) {
    TcpSettings settings;
    settings.maxReceiveMiB = 1;
    test::FakeTcpClient other;
    TcpReceiver bounded(other, idle, settle, deadline, queue.path(), settings, Hooks());
    // Connects afresh and sends a file of the given size in 900-byte pieces, ending each message
    // with the settle timer.
    const auto deliver = [&](const std::string& name, std::size_t bytes) {
        bounded.onConnectionRequest("127.0.0.1");
        std::vector<std::string> messages = {".RECEIVE_FILE=" + name};
        for (std::size_t at = 0; at < bytes; at += 900)
            messages.push_back(std::string(std::min<std::size_t>(900, bytes - at), 'x'));
        messages.push_back(".END_OF_FILE");
        for (const std::string& message : messages) {
            bounded.onDataArrived(message);
            settle.fire();
        }
    };
    // Exactly 1 MiB, 1048576 bytes, in 1165 full pieces and a 76-byte last one: right at the
    // limit, so it is stored.
    deliver("fits.tyx", std::size_t{1} << 20);
    EXPECT_EQ(queueNames(), std::vector<std::string>{"fits.tyx"});
    EXPECT_EQ(other.closes, 0);

    const std::size_t answers = other.sent.size();
    deliver("big.tyx", (std::size_t{1} << 20) + 1);
    // One byte over the limit. The first 1165 pieces reach 1048500 bytes and are answered. The
    // 77-byte last piece passes 1048576 and draws no answer.
    EXPECT_EQ(other.sent.size(),
              answers + 1 + 1 + (1 << 20) / 900); // the greeting, the name and the pieces within
    EXPECT_EQ(other.closes, 2); // the first connection, ended by the second; then the refusal
    EXPECT_EQ(queueNames(), std::vector<std::string>{"fits.tyx"});
    EXPECT_NE(status.back().find("big.tyx"), std::string::npos);
}

TEST_F(TcpReceiverTest, AFullLastPieceIsStoredAsSentWithItsNuls) {
    // An older sender's NUL fill cannot be told from a file that ends in NULs, so both are kept.
    const std::string endsInNuls = kText.substr(0, 1000) + std::string(800, '\0');
    receiver.onConnectionRequest("127.0.0.1");
    sendFile("nuls.tyx", endsInNuls);
    EXPECT_EQ(ReadFileBytes(queue.file("nuls.tyx")), endsInNuls);
}

TEST_F(TcpReceiverTest, EveryMessageSplitByAPauseIsStoredWholeAndAnsweredOnce) {
    const std::string file = kText.substr(0, 1950);
    const int kPauseMilliseconds = 300;
    receiver.onConnectionRequest("127.0.0.1");
    std::vector<std::string> messages = {".RECEIVE_FILE=C:\\Reports\\june.tyx"};
    for (std::size_t at = 0; at < file.size(); at += 900)
        messages.push_back(file.substr(at, 900));
    messages.push_back(".END_OF_FILE");
    for (const auto& message : messages) {
        SCOPED_TRACE(message.substr(0, 20));
        const std::size_t answers = connection.sent.size();
        receiver.onDataArrived(message.substr(0, message.size() / 2));
        // The timer is fired between the halves only when the receiver's quiet period is shorter
        // than the sender's pause, as a real timer would. Even then the test expects one answer
        // per message and the whole file.
        if (settle.interval() < kPauseMilliseconds)
            settle.fire();
        receiver.onDataArrived(message.substr(message.size() / 2));
        if (connection.sent.size() == answers) // a sender that has its answer goes on at once
            settle.fire();
        EXPECT_EQ(connection.sent.size(), answers + 1);
    }
    EXPECT_EQ(queueNames(), std::vector<std::string>{"june.tyx"});
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), file);
    EXPECT_EQ(connection.closes, 0);
}

TEST_F(TcpReceiverTest, AFileThatCannotBeStoredIsNotAnsweredAndTheConnectionCloses) {
    // 254 characters; with the leading dot and ".part" the part name is 260.
    const std::string longName = std::string(250, 'n') + ".tyx"; // its part name is too long to create
    receiver.onConnectionRequest("127.0.0.1");
    arrive(".RECEIVE_FILE=" + longName);
    arrive("data");
    const std::size_t answers = connection.sent.size();
    arrive(".END_OF_FILE");
    EXPECT_EQ(connection.sent.size(), answers);
    EXPECT_EQ(connection.closes, 1);
    EXPECT_FALSE(receiver.serving());
    EXPECT_NE(status.back().find(longName), std::string::npos);
    EXPECT_TRUE(queueNames().empty());
}

// The deadline counts from the accept: a file that takes too long, and a peer that talks without ever
// storing a file (each message restarting the idle time), both end there; a stored file earns new time.
TEST_F(TcpReceiverTest, AConnectionPastItsDeadlineIsClosedAndItsPartDropped) {
    const struct {
        const char* name;
        std::string first;
        std::string then; // a message a second
    } cases[] = {
        {"a file that trickles", ".RECEIVE_FILE=june.tyx", "a"},
        {"talk without a file", ".NOT_A_COMMAND", "more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the fixture's client, so its close count is reset.
        connection.closes = 0;
        receiver.onConnectionRequest("127.0.0.1");
        ASSERT_TRUE(deadline.isActive());
        arrive(c.first);
        // After kTransferBaseSeconds fires the connection is still open, so the deadline runs out
        // on the fire after that.
        for (int second = 0; second < TcpReceiver::kTransferBaseSeconds; ++second) {
            arrive(c.then);
            deadline.fire();
        }
        EXPECT_TRUE(receiver.serving());
        deadline.fire();
        EXPECT_FALSE(receiver.serving());
        EXPECT_EQ(connection.closes, 1);
        EXPECT_TRUE(queueNames().empty());
        EXPECT_FALSE(deadline.isActive());
    }

    // The base time is spent down to its last second without a file; storing june.tyx then grants
    // a fresh kTransferBaseSeconds.
    receiver.onConnectionRequest("127.0.0.1");
    for (int second = 0; second < TcpReceiver::kTransferBaseSeconds; ++second)
        deadline.fire();
    sendFile("june.tyx", kText);
    for (int second = 0; second < TcpReceiver::kTransferBaseSeconds; ++second)
        deadline.fire();
    EXPECT_TRUE(receiver.serving());
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), kText);
}

} // namespace
} // namespace tyx
