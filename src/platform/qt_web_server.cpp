/*
 * Serves the program's web interface. Two TCP classes bound each connection's bytes and time and
 * the number of clients, and QAbstractHttpServer parses the requests that arrive on them. Each
 * parsed request becomes a WebRequest (method, decoded path, query and form fields, peer, host and
 * token) and is handed to the WebConsole. Its WebResponse is written back with fixed security
 * headers ahead of the console's own. listen must run first; it records the port actually bound.
 */
#include "platform/qt_web_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace tyx {

namespace {

// A client's socket that ends the connection once the client has sent more than a few requests' worth
// of bytes: a request is never kept in memory beyond that.
class BoundedSocket final : public QTcpSocket {
public:
    explicit BoundedSocket(QObject* parent) : QTcpSocket(parent) {}

protected:
    qint64 readData(char* data, qint64 size) override {
        const qint64 read = QTcpSocket::readData(data, size);
        // The count runs over the whole connection, not one request: with 256 KiB allowed, the
        // read that brings the total to 262145 bytes ends it. The abort is queued so the socket is
        // not torn down inside its own read, and -1 reports the read as failed meanwhile.
        if (read > 0 && (m_received += read) > QtWebServer::kMaxConnectionBytes) {
            QMetaObject::invokeMethod(this, &QTcpSocket::abort, Qt::QueuedConnection);
            return -1;
        }
        return read;
    }

private:
    qint64 m_received = 0;
};

// Serves at most kMaxClients at once, each for at most kConnectionSeconds.
class BoundedServer final : public QTcpServer {
public:
    explicit BoundedServer(QObject* parent) : QTcpServer(parent) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new BoundedSocket(this);
        // With kMaxClients sockets already counted, a further client is accepted and dropped at
        // once.
        if (!socket->setSocketDescriptor(descriptor) || m_clients >= QtWebServer::kMaxClients) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++m_clients;
        // The count drops when the socket object is destroyed, which follows its disconnection
        // through deleteLater. A socket therefore counts until it is deleted.
        connect(socket, &QObject::destroyed, this, [this] { --m_clients; });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context: a connection closed earlier takes its timer with it,
        // and one still open after 30 seconds is aborted.
        QTimer::singleShot(QtWebServer::kConnectionSeconds * 1000, socket, [socket] { socket->abort(); });
        addPendingConnection(socket);
    }

private:
    int m_clients = 0;
};

std::map<std::string, std::string> Fields(const QUrlQuery& query) {
    std::map<std::string, std::string> fields;
    // With a repeated key, emplace keeps the first value: "a=1&a=2" gives a = "1".
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        fields.emplace(key.toStdString(), value.toStdString());
    return fields;
}

// The token a program sends as "Authorization: Bearer …" or "X-Tyx-Token", else the form's.
std::string TokenOf(const QHttpServerRequest& request, const std::map<std::string, std::string>& form) {
    const QByteArray bearer = request.value("Authorization");
    // Matched case-sensitively, with one space; these seven characters are cut off. Authorization
    // wins over X-Tyx-Token, which wins over the form's token field. When none is present, the
    // token is empty.
    if (bearer.startsWith("Bearer "))
        return bearer.mid(7).trimmed().toStdString();
    if (const QByteArray header = request.value("X-Tyx-Token"); !header.isEmpty())
        return header.trimmed().toStdString();
    const auto field = form.find("token");
    return field == form.end() ? std::string() : field->second;
}

WebRequest ToWebRequest(const QHttpServerRequest& request) {
    WebRequest web;
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The enum key is in mixed case, so Method::Post gives "Post" and then "POST".
    web.method = QByteArray(methods.valueToKey(static_cast<int>(request.method()))).toUpper().toStdString();
    web.path = request.url().path(QUrl::FullyDecoded).toStdString();
    web.query = Fields(request.query());
    if (request.method() == QHttpServerRequest::Method::Post) {
        // A form writes a blank as "+", and a "+" as "%2B".
        QByteArray body = request.body();
        // QUrlQuery would leave "+" as it is, so "+" is made a blank before decoding: a body
        // "q=a+b%2B" gives q = "a b+".
        body.replace('+', ' ');
        web.form = Fields(QUrlQuery(QString::fromUtf8(body)));
    }
    web.peer = request.remoteAddress().toString().toStdString();
    web.host = request.value("Host").toStdString();
    web.token = TokenOf(request, web.form);
    return web;
}

} // namespace

QtWebServer::QtWebServer(WebConsole& console) : m_console(console) {}

std::string QtWebServer::listen(int port, bool localOnly) {
    // On failure the server is deleted and Qt's reason is returned. On success m_port takes the
    // port actually bound.
    const auto open = [this](const QHostAddress& address, int at) -> std::string {
        auto* server = new BoundedServer(this);
        if (!server->listen(address, static_cast<quint16>(at))) {
            const std::string failure = server->errorString().toStdString();
            delete server;
            return failure;
        }
        m_port = server->serverPort();
        bind(server);
        return {};
    };
    if (!localOnly)
        return open(QHostAddress::Any, port);
    if (std::string failure = open(QHostAddress::LocalHost, port); !failure.empty())
        return failure;
    // Passing m_port rather than port puts IPv6 on the port IPv4 got, which matters when 0 let the
    // system choose. A failure here leaves m_port and the IPv4 listener as they are.
    open(QHostAddress::LocalHostIPv6, m_port); // a machine without IPv6 is served on IPv4 alone
    return {};
}

bool QtWebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const WebRequest web = ToWebRequest(request);
    const WebResponse response = m_console.handle(web);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    responder.writeHeader("Content-Type", QByteArray::fromStdString(response.contentType));
    // The length is the body's even for HEAD, so a HEAD answer announces the size a GET would get
    // while sending no body.
    responder.writeHeader("Content-Length", QByteArray::number(static_cast<qsizetype>(response.body.size())));
    // Nothing of another site runs in these pages, shows them in a frame or keeps them.
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                          "frame-ancestors 'none'");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Cache-Control", "no-store");
    // The console's headers are written after the fixed ones, so they come in addition to them.
    for (const auto& [key, value] : response.headers)
        responder.writeHeader(QByteArray::fromStdString(key), QByteArray::fromStdString(value));
    if (web.method != "HEAD")
        responder.writeBody(response.body.data(), static_cast<qint64>(response.body.size()));
    else
        responder.writeBody("", 0);
    return true;
}

void QtWebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace tyx
