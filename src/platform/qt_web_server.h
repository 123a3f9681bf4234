#pragma once

#include "server/web_console.h"

#include <QAbstractHttpServer>
#include <string>

namespace tyx {

// The print server's web interface on Qt's HTTP server, on the event loop the server runs: each request
// is handed to the WebConsole as it is. A client is held to a few requests' worth of bytes and half a
// minute a connection, and only so many clients are served at once, so that a slow or flooding one
// costs the print server nothing but a socket.
class QtWebServer : public QAbstractHttpServer {
public:
    static constexpr int kMaxClients = 32;
    static constexpr qint64 kMaxConnectionBytes = 256 * 1024;
    static constexpr int kConnectionSeconds = 30;

    explicit QtWebServer(WebConsole& console);
    // Listens on port: on this machine's loopback addresses only when localOnly, else on every address.
    // Empty when listening, else why not.
    std::string listen(int port, bool localOnly);
    // The port listened on (the one chosen when 0 was asked).
    int port() const { return m_port; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    WebConsole& m_console;
    int m_port = 0;
};

} // namespace tyx
