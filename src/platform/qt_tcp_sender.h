#pragma once

#include "platform/qt_timer.h"
#include "queue/tcp_connection.h"
#include "queue/tcp_sender.h"
#include "server/print_server_parts.h"

#include <QTcpSocket>
#include <functional>

namespace tyx {

// The client connection of the sender (`tcpclient_1`) on a QTcpSocket.
class QtTcpClient final : public TcpClient {
public:
    // dataArrived receives the bytes of every arrival.
    explicit QtTcpClient(std::function<void(std::string_view)> dataArrived);

    void send(std::string_view bytes) override;
    void close() override;
    void connectTo(const std::string& host, int port) override;
    ConnectionState state() const override;

private:
    QTcpSocket m_socket;
    std::function<void(std::string_view)> m_dataArrived;
    bool m_failed = false;
};

// The console's sender: the client connection, `Timer_1`, `Timer_2`, `Timer_3`, `timer_timeout` and
// the forwarding logic, wired together.
class QtTcpSender final : public ReportSender {
public:
    QtTcpSender(std::string queueDirectory, int port, TransferHooks hooks);

    // See TcpSender::removeLeftCopies.
    void removeLeftCopies() override { m_sender.removeLeftCopies(); }
    // Forwards a report (see TcpSender::start).
    void start(ForwardJob job) override { m_sender.start(std::move(job)); }
    bool busy() const override { return m_sender.busy(); }
    bool forwarding(const std::string& name) const override { return m_sender.forwarding(name); }

private:
    QtTcpClient m_client;
    QtTimer m_startTimer, m_watchTimer, m_announceTimer, m_countdownTimer;
    TcpSender m_sender;
};

} // namespace tyx
