#pragma once

#include <string>
#include <string_view>

namespace tyx {

// The states of a TCP connection, numbered as the console shows them.
enum class ConnectionState {
    Closed = 0,
    Open = 1,
    Listening = 2,
    Pending = 3,
    Resolving = 4,
    Resolved = 5,
    Connecting = 6,
    Connected = 7,
    Closing = 8,
    Error = 9,
};

// One TCP connection as the transfer logic drives it; the socket itself lives in the platform layer,
// which feeds the connection's events (data arrived, closed by the peer) to the logic.
class TcpConnection {
public:
    virtual ~TcpConnection() = default;
    // Sends bytes as they are; ignored when there is no connection.
    virtual void send(std::string_view bytes) = 0;
    // Closes the connection; nothing happens when it is closed already.
    virtual void close() = 0;
};

// The connecting side of a transfer.
class TcpClient : public TcpConnection {
public:
    // Starts connecting to host and port; the state tells how far it got.
    virtual void connectTo(const std::string& host, int port) = 0;
    virtual ConnectionState state() const = 0;
};

} // namespace tyx
