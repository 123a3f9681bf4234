#include "common/files.h"
#include "fakes/local_ports.h"
#include "fakes/test_support.h"
#include "integration/console_process.h"
#include "platform/qt_tcp_receiver.h"
#include "platform/qt_tcp_sender.h"
#include "queue/tcp_settings.h"
#include "ui/viewer/widget_application.h"

#include <QTcpSocket>
#include <QTest>
#include <arpa/inet.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tyx {
namespace {

constexpr int kWaitMilliseconds = 5000;

// A sender written here that speaks the protocol byte by byte, waiting for each answer.
class ProtocolClient {
public:
    explicit ProtocolClient(int port) {
        m_socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
    }
    bool waitFor(const QByteArray& answer) {
        const bool arrived =
            QTest::qWaitFor([&] { return m_received.startsWith(answer); }, kWaitMilliseconds);
        if (arrived)
            m_received.remove(0, answer.size());
        return arrived;
    }
    // Sends one message, in two writes when split, and waits for its "OK".
    bool exchange(const std::string& message, bool split = false) {
        const std::size_t first = split ? message.size() / 2 : message.size();
        write(message.substr(0, first));
        if (split) {
            QTest::qWait(5); // the second half leaves as a segment of its own
            write(message.substr(first));
        }
        return waitFor("OK");
    }
    bool disconnected() {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                               kWaitMilliseconds);
    }
    QTcpSocket& socket() { return m_socket; }
    const QByteArray& received() const { return m_received; }

private:
    void write(const std::string& bytes) {
        m_socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        m_socket.flush();
    }
    QTcpSocket m_socket;
    QByteArray m_received;
};

class TcpTransferTest : public testing::Test {
protected:
    void SetUp() override { test::EnsureWidgetApplication(); }

    std::unique_ptr<QtTcpReceiver> startReceiver(const std::string& allow = "") {
        TcpSettings settings;
        settings.allow = allow;
        auto receiver = std::make_unique<QtTcpReceiver>(
            queue.path(), settings,
            TransferHooks{[this](const std::string& text) { status.push_back(text); },
                          [this](const std::string&, const std::string&) { ++arrivals; },
                          {},
                          {}});
        EXPECT_TRUE(receiver->listen(0));
        return receiver;
    }

    test::TemporaryFolder queue;
    int arrivals = 0;
    std::vector<std::string> status;
};

std::string ReportBytes(std::size_t size) {
    std::string bytes;
    for (int line = 0; bytes.size() < size; ++line)
        bytes += (line % 7 == 0 ? "." : "") + std::string("line ") + std::to_string(line) + "\r\n";
    bytes.resize(size);
    return bytes;
}

TEST_F(TcpTransferTest, AFileSentPieceByPieceIsStoredByteForByte) {
    const auto receiver = startReceiver();
    struct Case {
        std::string announced;
        std::string stored;
        std::string bytes;
    };
    std::string dotted = ReportBytes(2000);
    dotted[900] = '.'; // the second piece starts with a dot
    const Case cases[] = {
        {"C:\\Reports\\june.tyx", "june.tyx", dotted},
        {"exact.TYX", "exact.TYX", ReportBytes(2700)},
        {"/tmp/../pic.bmp", "pic.bmp", std::string("\0\1\2\xff", 4) + std::string(1000, '\0')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        ProtocolClient client(receiver->port());
        ASSERT_TRUE(client.waitFor("."));
        ASSERT_TRUE(client.exchange(".RECEIVE_FILE=" + c.announced));
        for (std::size_t at = 0, piece = 0; at < c.bytes.size(); at += 900, ++piece)
            ASSERT_TRUE(client.exchange(c.bytes.substr(at, 900), piece == 1));
        ASSERT_TRUE(client.exchange(".END_OF_FILE"));
        client.socket().disconnectFromHost();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !receiver->serving(); }, kWaitMilliseconds));
        EXPECT_EQ(ReadFileBytes(queue.file(c.stored)), c.bytes);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(queue.path()), {}), 3);
    EXPECT_EQ(arrivals, 3);
    EXPECT_EQ(status.back(), "Connection closed.");
}

// Several connections are served at once, two at most from one address: a third from it waits,
// ungreeted, until one of the two ends, while the first two, one of them silent, keep theirs.
TEST_F(TcpTransferTest, APeerGetsTwoConnectionsAtOnceAndAThirdWaitsItsTurn) {
    const auto receiver = startReceiver();
    ProtocolClient silent(receiver->port());
    ASSERT_TRUE(silent.waitFor("."));
    ProtocolClient sending(receiver->port());
    ASSERT_TRUE(sending.waitFor(".")); // greeted while the first says nothing
    ProtocolClient third(receiver->port());
    third.socket().write(".RECEIVE_FILE=b.TYX"); // before its greeting, as some senders do
    QTest::qWait(200);
    EXPECT_TRUE(third.received().isEmpty());
    ASSERT_TRUE(sending.exchange(".RECEIVE_FILE=a.TYX"));
    ASSERT_TRUE(sending.exchange("report"));
    ASSERT_TRUE(sending.exchange(".END_OF_FILE"));
    EXPECT_EQ(ReadFileBytes(queue.file("a.TYX")), "report");
    sending.socket().disconnectFromHost();
    ASSERT_TRUE(third.waitFor(".OK")); // served once the second ended, its announcement read
    ASSERT_TRUE(third.exchange("later"));
    ASSERT_TRUE(third.exchange(".END_OF_FILE"));
    EXPECT_EQ(ReadFileBytes(queue.file("b.TYX")), "later");
    EXPECT_EQ(silent.socket().state(), QAbstractSocket::ConnectedState);
}

// On its own thread the receiver greets and answers a peer while the thread that made it is busy, as
// with a long report printing; what it stored is told on that thread once its event loop runs again.
TEST_F(TcpTransferTest, TheThreadedReceiverAnswersWhileItsMakerIsBusy) {
    std::vector<std::string> arrived;
    const int port = test::FreePort();
    ThreadedTcpReceiver receiver(
        queue.path(), TcpSettings{},
        {{}, [&](const std::string& path, const std::string&) { arrived.push_back(path); }, {}, {}});
    ASSERT_TRUE(receiver.listen(port));
    // Blocking waits: this thread runs no event loop meanwhile.
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(peer.waitForConnected(kWaitMilliseconds));
    QByteArray received;
    const auto answered = [&](const QByteArray& answer) {
        while (!received.startsWith(answer) && peer.waitForReadyRead(kWaitMilliseconds))
            received += peer.readAll();
        const bool ok = received.startsWith(answer);
        received.remove(0, answer.size());
        return ok;
    };
    ASSERT_TRUE(answered("."));
    for (const QByteArray& message :
         {QByteArray(".RECEIVE_FILE=b.TYX"), QByteArray("bytes"), QByteArray(".END_OF_FILE")}) {
        peer.write(message);
        ASSERT_TRUE(peer.waitForBytesWritten(kWaitMilliseconds));
        ASSERT_TRUE(answered("OK")) << message.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(queue.file("b.TYX")), "bytes");
    EXPECT_TRUE(arrived.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.empty(); }, kWaitMilliseconds));
    EXPECT_EQ(arrived, std::vector<std::string>{queue.file("b.TYX")});
}

// In a child as user uid (and its group gid): connects to port of 127.0.0.1 and waits two seconds for
// the greeting. Its exit status: 0 greeted, 1 not, 2 the child could not become that user.
pid_t GreetingAsUser(int port, uid_t uid, gid_t gid) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        ::_exit(2);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char greeting = 0;
    const bool greeted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                         ::recv(fd, &greeting, 1, 0) == 1 && greeting == '.';
    ::_exit(greeted ? 0 : 1);
}

// A program on this machine delivers only as a user who could write into the queue folder itself: nobody
// is refused ungreeted while the folder's group is root's, and greeted once the folder is nogroup's.
TEST_F(TcpTransferTest, ALocalPeerIsGreetedOnlyAsAUserWhoMayWriteIntoTheQueue) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "running a peer as another user needs root";
    const auto receiver = startReceiver();
    const auto statusOf = [&](pid_t child) {
        int status = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    ASSERT_EQ(::chown(queue.path().c_str(), 0, 0), 0);
    EXPECT_EQ(statusOf(GreetingAsUser(receiver->port(), kNobody, kNogroup)), 1);
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find("(uid 65534)"), std::string::npos) << status.back();
    ASSERT_EQ(::chown(queue.path().c_str(), 0, kNogroup), 0);
    EXPECT_EQ(statusOf(GreetingAsUser(receiver->port(), kNobody, kNogroup)), 0);
    EXPECT_EQ(statusOf(GreetingAsUser(receiver->port(), 0, 0)), 0); // the console's own user
}

TEST_F(TcpTransferTest, APeerNotAllowedIsClosedWithoutAGreeting) {
    const auto receiver = startReceiver("10.0.0.0/8");
    ProtocolClient client(receiver->port());
    ASSERT_TRUE(client.disconnected());
    EXPECT_TRUE(client.received().isEmpty()); // no greeting
    EXPECT_EQ(arrivals, 0);
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find("127.0.0.1"), std::string::npos);
}

TEST(TcpAllowSettingTest, AHostNameInTcpAllowStopsTheConsoleAndIsNamed) {
    test::ConsoleProcess console({"TCP_ALLOW=10.0.0.0/8, printhost"});
    ASSERT_TRUE(console.start());
    EXPECT_GT(console.waitForExit(std::chrono::seconds(20)), 0);
    EXPECT_NE(console.output().find("printhost"), std::string::npos) << console.output();
}

TEST_F(TcpTransferTest, TheSenderForwardsPicturesAndReportToAnotherConsole) {
    const auto receiver = startReceiver();
    test::TemporaryFolder outbox;
    const std::string picture =
        outbox.writeBytes("logo.bmp", std::string("BM\0\0", 4) + std::string(1796, 'p'));
    const std::string report = ReportBytes(1950);
    // The report stays as it came; its copy without SEND_TO is what travels under its name.
    outbox.writeBytes("june.tyx", "SEND_TO=127.0.0.1\r\n" + report);
    test::TemporaryFolder own;
    const std::string copy = own.writeBytes("june.tyx.$$$$", report);
    QtTcpSender sender(outbox.path(), receiver->port(), {});
    sender.start({{picture, "june.tyx"}, "june.tyx", "127.0.0.1", {}, copy});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sender.busy(); }, 15000));
    EXPECT_EQ(ReadFileBytes(queue.file("logo.bmp")), ReadFileBytes(picture));
    EXPECT_EQ(ReadFileBytes(queue.file("june.tyx")), report);
    EXPECT_EQ(outbox.fileNames(), std::vector<std::string>{"logo.bmp"});
    EXPECT_TRUE(own.fileNames().empty());
}

} // namespace
} // namespace tyx
