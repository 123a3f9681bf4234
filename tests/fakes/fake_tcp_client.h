#pragma once

#include "queue/tcp_connection.h"

#include <string>
#include <vector>

namespace tyx::test {

// A connection that records what the logic sends and does; its state is set by the test.
class FakeTcpClient : public TcpClient {
public:
    void send(std::string_view bytes) override { sent.emplace_back(bytes); }
    void close() override { ++closes; }
    void connectTo(const std::string& host, int port) override {
        connects.push_back(host + ":" + std::to_string(port));
    }
    ConnectionState state() const override { return currentState; }

    std::vector<std::string> sent;
    std::vector<std::string> connects;
    int closes = 0;
    ConnectionState currentState = ConnectionState::Closed;
};

} // namespace tyx::test
