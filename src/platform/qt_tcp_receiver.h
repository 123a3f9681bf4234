#pragma once

#include "console/print_server_parts.h"
#include "console/tcp_connection.h"
#include "console/tcp_receiver.h"
#include "platform/qt_timer.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace tyx {

struct TcpSettings;

// The console's TCP receiver (`svr`) on a QTcpServer: serves one connection at a time (further
// connections wait in the server's queue until the current one ends) and feeds the socket's events to
// the transfer logic, which answers through this object's send and close.
class QtTcpReceiver final : public QObject, public ReportReceiver, private TcpConnection {
public:
    QtTcpReceiver(std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks);
    ~QtTcpReceiver() override;

    // Listens on port of every local address (0: a free port); false when the port cannot be had.
    bool listen(int port) override;
    std::string listenFailure() const override { return m_server.errorString().toStdString(); }
    // The port listened on.
    int port() const { return m_server.serverPort(); }
    // True while a connection is served.
    bool serving() const { return m_receiver.serving(); }
    // The queue folder of the files announced from now on.
    void setQueueDirectory(std::string path) override { m_receiver.setQueueDirectory(std::move(path)); }

private:
    void send(std::string_view bytes) override;
    void close() override;
    void serveNext();
    void deliverArrived();
    void peerClosed();

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QtTimer m_idleTimer;
    QtTimer m_settleTimer;
    QtTimer m_deadlineTimer;
    TcpReceiver m_receiver;
};

} // namespace tyx
