/*
 * Adapts a QTcpSocket to the TcpClient interface of the forwarding logic and wires the sender from
 * that client and four Qt timers. Bytes read from the socket reach TcpSender::onDataArrived
 * through the dataArrived callback; send, close and connectTo act on the socket directly. state()
 * maps the socket's state, and a flag set on errorOccurred tells a failed connection from a plain
 * close.
 */
#include "platform/qt_tcp_sender.h"

namespace tyx {

QtTcpClient::QtTcpClient(std::function<void(std::string_view)> dataArrived)
    : m_dataArrived(std::move(dataArrived)) {
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
        const QByteArray bytes = m_socket.readAll();
        if (!bytes.isEmpty() && m_dataArrived)
            m_dataArrived(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    // Only marks the failure; state() reports it once the socket is unconnected.
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, [this] { m_failed = true; });
    QObject::connect(&m_socket, &QTcpSocket::connected,
                     [this] { m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
}

void QtTcpClient::send(std::string_view bytes) {
    m_socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    m_socket.flush();
}

void QtTcpClient::close() {
    m_socket.disconnectFromHost(); // writes what is still buffered (".END_OF_FILE") first
}

void QtTcpClient::connectTo(const std::string& host, int port) {
    // Abort drops a connection still open or in progress, with its unwritten bytes, so
    // connectToHost starts from an unconnected socket.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
    // Cleared before each attempt, so an error of an earlier connection never reads as Error for
    // this one.
    m_failed = false;
    m_socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

ConnectionState QtTcpClient::state() const {
    switch (m_socket.state()) {
    case QAbstractSocket::UnconnectedState:
        return m_failed ? ConnectionState::Error : ConnectionState::Closed;
    case QAbstractSocket::HostLookupState:
        return ConnectionState::Resolving;
    case QAbstractSocket::ConnectingState:
        return ConnectionState::Connecting;
    case QAbstractSocket::ConnectedState:
        return ConnectionState::Connected;
    case QAbstractSocket::BoundState:
        return ConnectionState::Open;
    case QAbstractSocket::ListeningState:
        return ConnectionState::Listening;
    case QAbstractSocket::ClosingState:
        return ConnectionState::Closing;
    }
    // Reached only for a socket state outside the listed ones.
    return ConnectionState::Closed;
}

// The client and timers are declared before m_sender, so they exist when passed to it; the lambda
// reaches m_sender only when bytes arrive.
QtTcpSender::QtTcpSender(std::string queueDirectory, int port, TransferHooks hooks)
    : m_client([this](std::string_view bytes) { m_sender.onDataArrived(bytes); }),
      m_sender(m_client, m_startTimer, m_watchTimer, m_announceTimer, m_countdownTimer,
               std::move(queueDirectory), port, std::move(hooks)) {}

} // namespace tyx
