#pragma once

#include "queue/tcp_settings.h"
#include "queue/transfer_hooks.h"
#include "server/print_server_parts.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tyx {

// The console's TCP receiver (`svr`) on a QTcpServer. Each connection is served by a session of its own
// (the transfer logic, its timers and the socket), several at once, so that a slow peer keeps no other
// waiting: at most kMaxConnections at a time, of which kMaxPerPeer from one address. Further connections
// wait accepted and ungreeted, in their order, until their address has room; beyond kMaxWaiting of them
// a new connection is closed at once (its sender tries again later).
class QtTcpReceiver final : public QObject, public ReportReceiver {
public:
    static constexpr std::size_t kMaxConnections = 8;
    static constexpr std::size_t kMaxPerPeer = 2;
    static constexpr std::size_t kMaxWaiting = 64;

    QtTcpReceiver(std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks);
    ~QtTcpReceiver() override;

    // Listens on port of every local address (0: a free port); false when the port cannot be had.
    bool listen(int port) override;
    std::string listenFailure() const override { return m_server.errorString().toStdString(); }
    // The port listened on.
    int port() const { return m_server.serverPort(); }
    // True while a connection is served.
    bool serving() const { return !m_sessions.empty(); }
    // The queue folder of the files announced from now on.
    void setQueueDirectory(std::string path) override;

private:
    class Session;

    void serveNext();
    // Removes a session whose connection ended, from the event loop, and serves a waiting connection.
    void endSession(Session* session);
    std::size_t sessionsOf(const std::string& peer) const;

    QTcpServer m_server;
    std::string m_queueDirectory;
    TcpSettings m_settings;
    TransferHooks m_hooks;
    std::vector<std::unique_ptr<Session>> m_sessions;
    std::deque<QTcpSocket*> m_waiting; // accepted, not yet served; deleted by this object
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
