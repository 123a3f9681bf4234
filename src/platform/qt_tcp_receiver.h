#pragma once

#include "console/print_server_parts.h"
#include "console/tcp_connection.h"
#include "console/tcp_receiver.h"
#include "platform/qt_timer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <memory>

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

// The TCP receiver on a thread of its own: a long report printing on the event loop's thread keeps no
// peer waiting for its greeting or its answers. What the receiver tells the print server (status
// texts, arrivals) is handed to the thread that made this object, through its event loop.
class ThreadedTcpReceiver final : public ReportReceiver {
public:
    ThreadedTcpReceiver(std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks);
    ~ThreadedTcpReceiver() override;
    ThreadedTcpReceiver(const ThreadedTcpReceiver&) = delete;
    ThreadedTcpReceiver& operator=(const ThreadedTcpReceiver&) = delete;

    bool listen(int port) override;
    std::string listenFailure() const override;
    void setQueueDirectory(std::string path) override;

private:
    // Runs work on the receiver's thread and waits for it.
    void onReceiverThread(const std::function<void()>& work) const;

    QObject m_home;              // of the making thread: the hooks' calls are delivered to it
    QThread m_thread;            // runs the receiver's event loop
    QObject* m_worker = nullptr; // lives on m_thread; work for the receiver is queued to it
    std::unique_ptr<QtTcpReceiver> m_receiver;
};

} // namespace tyx
