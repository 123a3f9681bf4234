#include "platform/qt_tcp_receiver.h"

#include "common/call_if_set.h"
#include "common/language.h"
#include "platform/local_peer.h"
#include "platform/qt_timer.h"
#include "queue/tcp_connection.h"
#include "transfer/tcp_receiver.h"

#include <QFile>
#include <QNetworkInterface>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace tyx {

namespace {

// An address as people write it: an IPv4 peer seen through the dual-stack socket as IPv4.
QHostAddress PlainAddress(const QHostAddress& address) {
    bool ipv4 = false;
    const quint32 v4 = address.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4) : address;
}

std::string PeerAddressText(const QTcpSocket& socket) {
    return PlainAddress(socket.peerAddress()).toString().toStdString();
}

QByteArray ReadKernelTable(const QString& path) {
    QFile table(path);
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

// Why a peer on this machine may not deliver, or nothing: a program here delivers only as a user who
// could have written into the queue folder itself, and the kernel's tables tell who holds its socket.
// Peers elsewhere are TCP_ALLOW's to judge.
std::optional<std::string> LocalPeerRefusal(const QTcpSocket& socket, const std::string& queueFolder) {
    const QHostAddress peer = PlainAddress(socket.peerAddress());
    if (!peer.isLoopback() && !QNetworkInterface::allAddresses().contains(peer))
        return std::nullopt;
    const QByteArray tables =
        ReadKernelTable(QStringLiteral("/proc/net/tcp")) + ReadKernelTable(QStringLiteral("/proc/net/tcp6"));
    const std::string peerText = peer.toString().toStdString();
    const std::optional<uid_t> owner =
        SocketOwner(std::string_view(tables.constData(), static_cast<std::size_t>(tables.size())),
                    {peerText, socket.peerPort()},
                    {PlainAddress(socket.localAddress()).toString().toStdString(), socket.localPort()});
    if (owner && MayDeliverLocally(*owner, queueFolder))
        return std::nullopt;
    return Message(Msg::ConnectionRefusedProgramOnMachine) + " " + peerText + ":" +
           std::to_string(socket.peerPort()) + (owner ? " (uid " + std::to_string(*owner) + ")" : "");
}

// The hooks with their calls delivered on home's thread.
TransferHooks DeliveredTo(QObject* home, TransferHooks hooks) {
    const auto deliver = [home](std::function<void()> call) {
        QMetaObject::invokeMethod(home, std::move(call), Qt::QueuedConnection);
    };
    TransferHooks delivered;
    if (hooks.showStatus)
        delivered.showStatus = [deliver, show = hooks.showStatus](const std::string& text) {
            deliver([show, text] { show(text); });
        };
    if (hooks.failed)
        delivered.failed = [deliver, failed = hooks.failed](const std::string& text) {
            deliver([failed, text] { failed(text); });
        };
    if (hooks.arrived)
        delivered.arrived = [deliver, arrived = hooks.arrived](const std::string& path,
                                                               const std::string& origin) {
            deliver([arrived, path, origin] { arrived(path, origin); });
        };
    return delivered;
}

} // namespace

// One connection: its socket, the transfer logic that serves it, and the logic's timers.
class QtTcpReceiver::Session final : public QObject, private TcpConnection {
public:
    Session(QtTcpReceiver& owner, QTcpSocket* socket, const std::string& queueDirectory)
        : m_owner(owner), m_socket(socket), m_peer(PeerAddressText(*socket)),
          m_receiver(*this, m_idleTimer, m_settleTimer, m_deadlineTimer, queueDirectory, owner.m_settings,
                     owner.m_hooks) {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(m_socket, &QTcpSocket::readyRead, this, &Session::deliverArrived);
        connect(m_socket, &QTcpSocket::disconnected, this, &Session::peerClosed);
        // A peer gone before its connection was served (a port check, a scan) ends with an error and
        // no "disconnected".
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
            if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
                peerClosed();
        });
    }
    ~Session() override {
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->deleteLater();
        }
    }

    const std::string& peer() const { return m_peer; }
    void start() {
        m_receiver.onConnectionRequest(m_peer);
        // A sender may announce its file before the greeting: what arrived while the connection waited
        // to be served lies in the socket already, and no further readyRead tells of it.
        deliverArrived();
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            QTimer::singleShot(0, this, &Session::peerClosed);
    }
    void setQueueDirectory(const std::string& path) { m_receiver.setQueueDirectory(path); }

private:
    void deliverArrived() {
        if (!m_socket)
            return;
        const QByteArray bytes = m_socket->readAll();
        if (!bytes.isEmpty())
            m_receiver.onDataArrived(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    void peerClosed() {
        deliverArrived(); // what came just before the close (".END_OF_FILE") counts
        if (m_socket)
            m_receiver.onPeerClosed();
        close();
    }
    void send(std::string_view bytes) override {
        if (!m_socket)
            return;
        m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        m_socket->flush();
    }
    void close() override {
        if (!m_socket)
            return;
        QTcpSocket* socket = std::exchange(m_socket, nullptr);
        socket->disconnect(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost(); // writes what is still buffered first
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
        // The session goes from the event loop, not from inside the logic's call.
        QTimer::singleShot(0, this, [this] { m_owner.endSession(this); });
    }

    QtTcpReceiver& m_owner;
    QTcpSocket* m_socket;
    std::string m_peer;
    QtTimer m_idleTimer;
    QtTimer m_settleTimer;
    QtTimer m_deadlineTimer;
    TcpReceiver m_receiver;
};

QtTcpReceiver::QtTcpReceiver(std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks)
    : m_queueDirectory(std::move(queueDirectory)), m_settings(settings), m_hooks(std::move(hooks)) {
    connect(&m_server, &QTcpServer::newConnection, this, &QtTcpReceiver::serveNext);
}

QtTcpReceiver::~QtTcpReceiver() {
    for (QTcpSocket* socket : m_waiting)
        socket->deleteLater();
}

bool QtTcpReceiver::listen(int port) {
    if (m_server.isListening())
        m_server.close();
    return m_server.listen(QHostAddress::Any, static_cast<quint16>(port));
}

void QtTcpReceiver::setQueueDirectory(std::string path) {
    m_queueDirectory = std::move(path);
    for (const auto& session : m_sessions)
        session->setQueueDirectory(m_queueDirectory);
}

std::size_t QtTcpReceiver::sessionsOf(const std::string& peer) const {
    return static_cast<std::size_t>(
        std::count_if(m_sessions.begin(), m_sessions.end(),
                      [&peer](const auto& session) { return session->peer() == peer; }));
}

void QtTcpReceiver::serveNext() {
    while (m_server.hasPendingConnections()) {
        QTcpSocket* socket = m_server.nextPendingConnection();
        if (m_waiting.size() >= kMaxWaiting) {
            socket->abort(); // more than a queue's worth: its sender tries again later
            socket->deleteLater();
            continue;
        }
        // One that goes while it waits leaves the queue at once.
        connect(socket, &QTcpSocket::disconnected, this, &QtTcpReceiver::serveNext);
        m_waiting.push_back(socket);
    }
    for (auto waiting = m_waiting.begin();
         waiting != m_waiting.end() && m_sessions.size() < kMaxConnections;) {
        QTcpSocket* socket = *waiting;
        if (socket->state() != QAbstractSocket::ConnectedState) {
            // Gone while it waited (a port check, a sender that gave up): nobody to greet or name.
            socket->deleteLater();
            waiting = m_waiting.erase(waiting);
        } else if (const auto refusal = LocalPeerRefusal(*socket, m_queueDirectory)) {
            CallIfSet(m_hooks.showStatus, *refusal);
            CallIfSet(m_hooks.failed, *refusal);
            socket->disconnect(this); // its abort must not come back here while the queue is walked
            socket->abort();
            socket->deleteLater();
            waiting = m_waiting.erase(waiting);
        } else if (sessionsOf(PeerAddressText(*socket)) >= kMaxPerPeer) {
            ++waiting; // its peer has its share: it waits, ungreeted, for one of them to end
        } else {
            waiting = m_waiting.erase(waiting);
            socket->disconnect(this);
            m_sessions.push_back(std::make_unique<Session>(*this, socket, m_queueDirectory));
            m_sessions.back()->start();
        }
    }
}

void QtTcpReceiver::endSession(Session* session) {
    std::erase_if(m_sessions, [session](const auto& held) { return held.get() == session; });
    serveNext();
}

ThreadedTcpReceiver::ThreadedTcpReceiver(std::string queueDirectory, const TcpSettings& settings,
                                         TransferHooks hooks) {
    m_thread.start();
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Its sockets and timers belong to the thread they are made on.
    onReceiverThread([&] {
        m_receiver = std::make_unique<QtTcpReceiver>(std::move(queueDirectory), settings,
                                                     DeliveredTo(&m_home, std::move(hooks)));
    });
}

ThreadedTcpReceiver::~ThreadedTcpReceiver() {
    onReceiverThread([this] { m_receiver.reset(); });
    m_thread.quit();
    m_thread.wait();
}

void ThreadedTcpReceiver::onReceiverThread(const std::function<void()>& work) const {
    QMetaObject::invokeMethod(m_worker, work, Qt::BlockingQueuedConnection);
}

bool ThreadedTcpReceiver::listen(int port) {
    bool listening = false;
    onReceiverThread([&] { listening = m_receiver->listen(port); });
    return listening;
}

std::string ThreadedTcpReceiver::listenFailure() const {
    std::string failure;
    onReceiverThread([&] { failure = m_receiver->listenFailure(); });
    return failure;
}

void ThreadedTcpReceiver::setQueueDirectory(std::string path) {
    onReceiverThread([&] { m_receiver->setQueueDirectory(std::move(path)); });
}

} // namespace tyx
