/*
 * Speaks the console's report transfer over a loopback TCP socket: connect, wait for the "."
 * greeting, then send each message and wait for an "OK". Bytes read are kept in m_received across
 * calls, so receive takes exactly the expected answer and leaves any extra bytes, which makes
 * exchange fail. sendFile announces the file, sends 900-byte pieces and the end mark.
 * SendFileRetrying repeats this on fresh connections until one is greeted or time runs out.
 */
#include "faults/protocol_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tyx::test {

namespace {

constexpr std::size_t kChunkSize = 900;

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // TCP_NODELAY sends each write at once instead of merging small writes, so halves split by
    // splitMessages arrive apart.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

ProtocolSender::ProtocolSender(int port) : m_fd(ConnectTo(port)) {}

ProtocolSender::~ProtocolSender() {
    close();
}

void ProtocolSender::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool ProtocolSender::receive(std::string_view expected, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Reads until at least as many bytes as expected are held; a timeout, a poll error, or a
    // closed or failed recv returns false and keeps the bytes read so far.
    while (m_fd >= 0 && m_received.size() < expected.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{m_fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        m_received.append(buffer, static_cast<std::size_t>(got));
    }
    // Bytes beyond expected stay in m_received for the next call.
    if (m_received.compare(0, expected.size(), expected) != 0)
        return false;
    m_received.erase(0, expected.size());
    return true;
}

bool ProtocolSender::greeted(std::chrono::milliseconds timeout) {
    return receive(".", timeout);
}

bool ProtocolSender::post(std::string_view message) {
    if (!m_splitPause)
        return write(message);
    // An odd size puts the extra byte in the second half: 5 bytes go as 2, then 3.
    const std::size_t half = message.size() / 2;
    if (!write(message.substr(0, half)))
        return false;
    std::this_thread::sleep_for(*m_splitPause);
    return write(message.substr(half));
}

bool ProtocolSender::write(std::string_view message) {
    for (std::size_t sent = 0; sent < message.size();) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test.
        const ssize_t put = ::send(m_fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

bool ProtocolSender::exchange(std::string_view message) {
    // m_received must be empty after the OK, so an answer with extra bytes counts as a failure.
    return post(message) && receive("OK", kAnswerWait) && m_received.empty();
}

bool ProtocolSender::sendFile(const std::string& name, const std::string& bytes, std::size_t pieces) {
    if (!exchange(".RECEIVE_FILE=" + name))
        return false;
    std::size_t at = 0;
    // at steps by 900 per piece: 2000 bytes go as 900, 900 and 200, while pieces = 2 stops with at
    // = 1800.
    for (std::size_t piece = 0; at < bytes.size() && piece < pieces; ++piece, at += kChunkSize)
        if (!exchange(std::string_view(bytes).substr(at, kChunkSize)))
            return false;
    // The end mark goes only when every byte was sent; a send cut short by pieces returns true
    // without it.
    return at < bytes.size() || exchange(".END_OF_FILE");
}

bool ProtocolSender::closedByPeer(std::chrono::milliseconds timeout) {
    pollfd ready{m_fd, POLLIN, 0};
    char byte;
    // poll first so recv cannot block; recv of 0 (orderly close) or an error means the peer
    // closed, while a data byte gives false and is dropped.
    return m_fd >= 0 && ::poll(&ready, 1, static_cast<int>(timeout.count())) > 0 &&
           ::recv(m_fd, &byte, 1, 0) <= 0;
}

int SendFileRetrying(int port, const std::string& name, const std::string& bytes, bool closeCommand,
                     std::chrono::milliseconds greetingWait, std::chrono::milliseconds giveUpAfter) {
    const auto deadline = std::chrono::steady_clock::now() + giveUpAfter;
    // Each try opens a new connection; one that fails or is not greeted in time is closed by the
    // sender's destructor, and the next comes after 50 ms.
    for (int connections = 1; std::chrono::steady_clock::now() < deadline; ++connections) {
        ProtocolSender sender(port);
        if (!sender.connected() || !sender.greeted(greetingWait)) {
            ::usleep(50000);
            continue;
        }
        const bool sent = sender.sendFile(name, bytes) && (!closeCommand || sender.post(".CLOSE_CONNECTION"));
        // Once greeted there is no retry: a failure half way returns 0.
        return sent ? connections : 0;
    }
    return 0;
}

} // namespace tyx::test
