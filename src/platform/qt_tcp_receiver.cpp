#include "platform/qt_tcp_receiver.h"

#include <QTimer>
#include <utility>

namespace tyx {

namespace {

// The peer's address as people write it: an IPv4 peer seen through the dual-stack socket as IPv4.
std::string PeerAddressText(const QTcpSocket& socket) {
    const QHostAddress address = socket.peerAddress();
    bool ipv4 = false;
    const quint32 v4 = address.toIPv4Address(&ipv4);
    return (ipv4 ? QHostAddress(v4) : address).toString().toStdString();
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
    if (hooks.arrived)
        delivered.arrived = [deliver, arrived = hooks.arrived](const std::string& path,
                                                               const std::string& origin) {
            deliver([arrived, path, origin] { arrived(path, origin); });
        };
    return delivered;
}

} // namespace

QtTcpReceiver::QtTcpReceiver(std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks)
    : m_receiver(*this, m_idleTimer, m_settleTimer, m_deadlineTimer, std::move(queueDirectory), settings,
                 std::move(hooks)) {
    connect(&m_server, &QTcpServer::newConnection, this, &QtTcpReceiver::serveNext);
}

QtTcpReceiver::~QtTcpReceiver() {
    if (m_socket)
        m_socket->disconnect(this);
}

bool QtTcpReceiver::listen(int port) {
    if (m_server.isListening())
        m_server.close();
    return m_server.listen(QHostAddress::Any, static_cast<quint16>(port));
}

void QtTcpReceiver::serveNext() {
    if (m_socket || !m_server.hasPendingConnections())
        return;
    m_socket = m_server.nextPendingConnection();
    m_server.pauseAccepting();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &QtTcpReceiver::deliverArrived);
    connect(m_socket, &QTcpSocket::disconnected, this, &QtTcpReceiver::peerClosed);
    // A peer gone before its connection was served (a port check, a scan) ends with an error and no
    // "disconnected": without this the loop would stay paused until the idle time-out.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            peerClosed();
    });
    m_receiver.onConnectionRequest(PeerAddressText(*m_socket));
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        QTimer::singleShot(0, this, &QtTcpReceiver::peerClosed);
}

void QtTcpReceiver::deliverArrived() {
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (!bytes.isEmpty())
        m_receiver.onDataArrived(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void QtTcpReceiver::peerClosed() {
    deliverArrived(); // what came just before the close (".END_OF_FILE") counts
    if (m_socket)
        m_receiver.onPeerClosed();
}

void QtTcpReceiver::send(std::string_view bytes) {
    if (!m_socket)
        return;
    m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    m_socket->flush();
}

void QtTcpReceiver::close() {
    if (!m_socket)
        return;
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost(); // writes what is still buffered first
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    m_server.resumeAccepting();
    // A connection that waited is served from the event loop, not from inside the logic's call.
    QTimer::singleShot(0, this, &QtTcpReceiver::serveNext);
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
