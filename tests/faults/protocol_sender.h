#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tyx::test {

// A sender of the console's TCP report transfer written with plain blocking sockets, as a host
// application would write one: it waits for the greeting and for the "OK" of every message.
class ProtocolSender {
public:
    static constexpr std::chrono::milliseconds kAnswerWait{5000};

    // Connects to port of 127.0.0.1.
    explicit ProtocolSender(int port);
    ~ProtocolSender();
    ProtocolSender(const ProtocolSender&) = delete;
    ProtocolSender& operator=(const ProtocolSender&) = delete;

    bool connected() const { return m_fd >= 0; }
    // From now on each message goes in two writes, its halves pause apart, as a sender with Nagle's
    // algorithm on or a slow writer sends it.
    void splitMessages(std::chrono::milliseconds pause) { m_splitPause = pause; }
    // True when the greeting "." arrives within timeout.
    bool greeted(std::chrono::milliseconds timeout);
    // Sends one message without waiting for an answer (".CLOSE_CONNECTION" has none).
    bool post(std::string_view message);
    // Sends one message and waits for its "OK", which must come alone.
    bool exchange(std::string_view message);
    // Announces name and sends the first pieces (900 bytes each) of bytes, all of them by default, then
    // ".END_OF_FILE" when all were sent; true when every message was answered.
    bool sendFile(const std::string& name, const std::string& bytes, std::size_t pieces = SIZE_MAX);
    // True when the console closes the connection within timeout.
    bool closedByPeer(std::chrono::milliseconds timeout);
    // Ends the connection from this side.
    void close();

private:
    bool receive(std::string_view expected, std::chrono::milliseconds timeout);

    bool write(std::string_view bytes);

    int m_fd = -1;
    std::string m_received;
    std::optional<std::chrono::milliseconds> m_splitPause;
};

// Sends one whole file the way a patient host does: when the console does not greet within greetingWait
// (it serves one connection at a time) or the connection is refused, it closes and tries again, until
// giveUpAfter. closeCommand ends with ".CLOSE_CONNECTION", otherwise the sender just disconnects. The
// number of connections it took, 0 when it gave up or the console stopped answering half way.
int SendFileRetrying(int port, const std::string& name, const std::string& bytes, bool closeCommand,
                     std::chrono::milliseconds greetingWait, std::chrono::milliseconds giveUpAfter);

} // namespace tyx::test
