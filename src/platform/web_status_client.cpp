/*
 * Asks a print server for its state over its HTTP API on the local port and prints it as text. A
 * small blocking HTTP/1.1 GET reads each answer. The status, the held reports and the latest jobs
 * are fetched in that order. Only the status decides the result; the other two are printed when
 * they answer.
 */
#include "platform/web_status_client.h"

#include "render/print_job.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <filesystem>
#include <optional>

namespace tyx {

namespace {

constexpr int kWaitMs = 5000;
constexpr qsizetype kMaxAnswerBytes = 16 * 1024 * 1024;

// The body of a GET of path on the local port, when the answer is 200 OK.
std::optional<QByteArray> Get(int port, const char* path, std::string& failure) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    if (!socket.waitForConnected(kWaitMs)) {
        failure = socket.errorString().toStdString();
        return std::nullopt;
    }
    socket.write(QByteArray("GET ") + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    // Reading stops when the whole body given by Content-Length is in, when nothing arrives for
    // five seconds (the server closing included), or at 16 MiB.
    while (answer.size() < kMaxAnswerBytes) {
        if (headEnd < 0 && (headEnd = answer.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = answer.left(headEnd).toLower();
            if (const qsizetype at = head.indexOf("content-length:"); at >= 0)
                length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        }
        if (headEnd >= 0 && length >= 0 && answer.size() >= headEnd + 4 + length)
            break;
        if (!socket.waitForReadyRead(kWaitMs))
            break;
        answer += socket.readAll();
    }
    if (headEnd < 0 || !answer.startsWith("HTTP/1.1 200")) {
        // Without a head the failure is "no answer"; with one, it is the status line, such as
        // "HTTP/1.1 404 Not Found".
        failure = headEnd < 0 ? "no answer" : answer.left(answer.indexOf('\r')).toStdString();
        return std::nullopt;
    }
    // Without a Content-Length, the body is everything after the head.
    return answer.mid(headEnd + 4, length >= 0 ? length : -1);
}

std::string Text(const QJsonValue& value) {
    return value.toString().toStdString();
}

std::string TransferLine(const QJsonObject& transfer) {
    // A transfer that is on, with 3 received, 1 failure and last error "refused", reads "<where>,
    // 3 received, 1 failures (last: refused)".
    std::string line = transfer["on"].toBool() ? Text(transfer["where"]) : std::string("off");
    line += ", " + std::to_string(transfer["received"].toInteger()) + " received, " +
            std::to_string(transfer["failures"].toInteger()) + " failures";
    if (const std::string error = Text(transfer["last_error"]); !error.empty())
        line += " (last: " + error + ")";
    return line;
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    // Both paths are resolved as far as they exist, so two spellings of one folder compare equal.
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

} // namespace

int ShowPrintServerStatus(int port, const std::string& queueFolder, std::ostream& out, std::ostream& err) {
    std::string failure;
    const auto status = Get(port, "/api/status", failure);
    const QJsonObject state = status ? QJsonDocument::fromJson(*status).object() : QJsonObject();
    const std::string folder = Text(state["queue_folder"]);
    // An answer that is not a JSON object, or that has no queue_folder, counts as no server.
    if (!status || folder.empty()) {
        err << "tyx: no print server answers on port " << port << " ("
            << (failure.empty() ? "no status" : failure) << ")\n";
        return 1;
    }
    if (!queueFolder.empty() && !SameFolder(queueFolder, folder)) {
        err << "tyx: no print server runs on " << queueFolder << " (the one on port " << port << " serves "
            << folder << ")\n";
        return 1;
    }
    out << "Print server on " << folder << ": queue " << (state["queue_open"].toBool() ? "open" : "closed")
        << (state["busy"].toBool() ? ", busy" : "") << "\n"
        << "Status: " << Text(state["status"]) << "\n"
        << "Waiting " << state["waiting"].toInteger() << ", held " << state["held"].toInteger()
        << ", not sent " << state["not_sent"].toArray().size() << "\n"
        << "TCP: " << TransferLine(state["tcp"].toObject()) << "\n"
        << "FTP: " << TransferLine(state["ftp"].toObject()) << "\n";
    // When these two requests fail, nothing is printed for them and the result stays 0.
    if (const auto held = Get(port, "/api/held", failure)) {
        const QJsonArray reports = QJsonDocument::fromJson(*held).array();
        out << "Held reports: " << reports.size() << "\n";
        for (const QJsonValue& report : reports)
            out << "  " << Text(report["name"]) << "  " << Text(report["reason"]) << "\n";
    }
    if (const auto jobs = Get(port, "/api/jobs?limit=10", failure)) {
        out << "Latest jobs:\n";
        for (const QJsonValue& job : QJsonDocument::fromJson(*jobs).array())
            out << "  " << Text(job["time"]) << "  " << Text(job["result"]) << "  " << Text(job["name"])
                << "  " << PrinterWithJobText(Text(job["printer"]), job["printer_job"].toInt(), "job") << "  "
                << Text(job["reason"]) << "\n";
    }
    return 0;
}

} // namespace tyx
