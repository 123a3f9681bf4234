// Sends a 20 MB file over 127.0.0.1 to the console's TCP receiver and, in the same run, to a minimal
// lock-step receiver that knows every message's length in advance (900-byte pieces, "OK" after each),
// and prints both times and their ratio. Run from a Release build: build-bench/bench/tcp_bench.

#include "common/files.h"
#include "platform/qt_tcp_receiver.h"
#include "queue/tcp_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// 20,971,520 bytes in 900-byte pieces make 23,302 messages: 23,301 full pieces and a last one of
// 620 bytes.
constexpr std::size_t kChunk = 900;
constexpr std::size_t kFileSize = 20u * 1024u * 1024u;
// This is the first message of every transfer, and MinimalReceiver expects exactly its length
// before any data.
const std::string kAnnounce = ".RECEIVE_FILE=C:\\Reports\\bench.tyx";

// The socket is flushed after every message, and LowDelayOption is set on both ends, so each small
// message leaves at once instead of being held back while the sender waits for an OK.
void Write(QTcpSocket& socket, std::string_view bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
}

// Sends the file in lock-step: the next message only after the "OK" to the previous one.
bool SendFile(int port, const std::string& bytes) {
    // The transfer is driven by readyRead: each OK sends the next piece, the OK after the last
    // piece sends .END_OF_FILE, and the OK to that ends the loop.
    QTcpSocket socket;
    QEventLoop loop;
    QByteArray answers;
    std::size_t offset = 0;
    bool announced = false, ended = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Write(socket, kAnnounce);
        announced = true;
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        answers += socket.readAll();
        // Answers can arrive split or joined, so they are buffered and taken apart here. An OK
        // takes two bytes. A lone O waits for more input. Any other byte, such as the "." that
        // MinimalReceiver sends on accept, is dropped one at a time.
        while (!answers.isEmpty()) {
            if (answers.startsWith("OK")) {
                answers.remove(0, 2);
                if (ended) {
                    loop.quit();
                } else if (offset < bytes.size()) {
                    const std::size_t count = std::min(kChunk, bytes.size() - offset);
                    Write(socket, std::string_view(bytes).substr(offset, count));
                    offset += count;
                } else {
                    Write(socket, ".END_OF_FILE");
                    ended = true;
                }
            } else if (answers == "O") {
                break;
            } else {
                answers.remove(0, 1); // the greeting
            }
        }
    });
    // After 120 seconds the loop ends whatever state the transfer is in.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    loop.exec();
    socket.disconnectFromHost();
    // ended becomes true as soon as .END_OF_FILE is written.
    return announced && ended;
}

// The least a lock-step receiver can do: it knows the length of every message beforehand, appends
// the pieces to the file and answers "OK".
class MinimalReceiver {
public:
    // Port 0 lets the system choose a free port, which port() then reports.
    MinimalReceiver(std::string path, std::size_t fileSize) : m_path(std::move(path)), m_fileSize(fileSize) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    int port() const { return m_server.serverPort(); }

private:
    // Every new connection resets the counters and truncates the output file, so each round writes
    // a complete new copy.
    void accept() {
        m_socket = m_server.nextPendingConnection();
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_output.open(m_path, std::ios::binary | std::ios::trunc);
        m_received = 0;
        m_expected = kAnnounce.size();
        m_phase = 0;
        QObject::connect(m_socket, &QTcpSocket::readyRead, [this] { read(); });
        Write(*m_socket, ".");
    }
    // The phase number tracks the transfer: 0 waits for the announcement, 1 for data pieces of
    // known length, and 2 for the 12-byte .END_OF_FILE. Each complete message is answered with OK.
    void read() {
        m_buffer += m_socket->readAll();
        while (static_cast<std::size_t>(m_buffer.size()) >= m_expected) {
            if (m_phase == 1)
                m_output.write(m_buffer.constData(), static_cast<std::streamsize>(m_expected));
            else if (m_phase == 2)
                m_output.close();
            m_buffer.remove(0, static_cast<qsizetype>(m_expected));
            Write(*m_socket, "OK");
            if (m_phase == 0 || m_phase == 1) {
                if (m_phase == 1)
                    m_received += m_expected;
                // After 23,301 full pieces, m_received is 20,970,900 bytes, so 620 bytes are
                // expected next. Once those arrive, m_received equals the file size and phase 2
                // expects 12 bytes.
                m_phase = m_received < m_fileSize ? 1 : 2;
                m_expected = m_phase == 1 ? std::min(kChunk, m_fileSize - m_received) : 12;
            } else {
                // The buffer never reaches SIZE_MAX bytes, so nothing after the end message is
                // consumed.
                m_expected = SIZE_MAX;
            }
        }
    }

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    std::string m_path;
    std::size_t m_fileSize;
    std::ofstream m_output;
    QByteArray m_buffer;
    std::size_t m_received = 0, m_expected = 0;
    int m_phase = 0;
};

// The timing runs from before the connection until the final OK arrives or the time limit ends the
// loop. A failed transfer gives -1 in place of the seconds.
double TimeOneSend(int port, const std::string& bytes) {
    QElapsedTimer clock;
    clock.start();
    if (!SendFile(port, bytes))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The process id in the name keeps runs that happen at the same time apart.
    const auto folder = std::filesystem::temp_directory_path() / ("tcp_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "minimal");
    std::filesystem::create_directories(folder / "queue");

    std::string bytes;
    bytes.reserve(kFileSize);
    // Numbered lines are appended until the size is reached, then the text is cut to exactly
    // kFileSize, so the last line may be partial.
    for (int line = 0; bytes.size() < kFileSize; ++line)
        bytes += "Line " + std::to_string(line) + " of a long report, with some text to fill it.\r\n";
    bytes.resize(kFileSize);

    // Only the minimal receiver is told the file size in advance.
    MinimalReceiver minimal((folder / "minimal" / "bench.tyx").string(), bytes.size());
    tyx::TcpSettings settings;
    tyx::QtTcpReceiver receiver((folder / "queue").string(), settings, {});
    if (!receiver.listen(0)) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }

    double bestMinimal = 1e9, bestReceiver = 1e9;
    // The two receivers take turns in each round, so both meet similar conditions on the machine.
    for (int round = 0; round < 3; ++round) {
        bestMinimal = std::min(bestMinimal, TimeOneSend(minimal.port(), bytes));
        bestReceiver = std::min(bestReceiver, TimeOneSend(receiver.port(), bytes));
        QEventLoop settle;
        QTimer::singleShot(100, &settle, &QEventLoop::quit); // the receiver sees the close
        settle.exec();
    }
    // Each round overwrote both files, so these checks compare the copies from the last round with
    // the source bytes.
    const bool minimalSame = tyx::ReadFileBytes((folder / "minimal" / "bench.tyx").string()) == bytes;
    const bool receiverSame = tyx::ReadFileBytes((folder / "queue" / "bench.tyx").string()) == bytes;
    std::filesystem::remove_all(folder);

    const double megabytes = static_cast<double>(kFileSize) / (1024.0 * 1024.0);
    std::printf("file: %.0f MB in %zu messages of %zu bytes, best of 3\n", megabytes,
                (kFileSize + kChunk - 1) / kChunk, kChunk);
    std::printf("minimal lock-step receiver: %.3f s (%.1f MB/s), file identical: %s\n", bestMinimal,
                megabytes / bestMinimal, minimalSame ? "yes" : "no");
    std::printf("console receiver:           %.3f s (%.1f MB/s), file identical: %s\n", bestReceiver,
                megabytes / bestReceiver, receiverSame ? "yes" : "no");
    // For example, 0.5 s for the minimal receiver and 0.8 s for the console receiver print 62 %.
    std::printf("console receiver throughput: %.0f %% of the minimal one\n",
                100.0 * bestMinimal / bestReceiver);
    // The exit status is 1 when either copy differs from the source, whatever the timings were.
    return minimalSame && receiverSame ? 0 : 1;
}
