#include "queue/tcp_sender.h"

#include "common/call_if_set.h"
#include "common/files.h"
#include "common/language.h"
#include "common/safe_file.h"
#include "common/timer.h"
#include "queue/queue_arrival.h"
#include "queue/tcp_settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace tyx {

namespace {

void DeleteFilesEndingIn(const std::string& folder, std::string_view ending) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ending)
            std::filesystem::remove(entry.path(), error);
}

} // namespace

std::string ConnectionStateText(ConnectionState state, int countdown, const std::string& host,
                                const std::string& entry) {
    switch (state) {
    case ConnectionState::Closed:
        return "No connection";
    case ConnectionState::Open:
        return "Connection opened";
    case ConnectionState::Listening:
        return "Listening...";
    case ConnectionState::Pending:
        return "Pending conection...";
    case ConnectionState::Resolving:
    case ConnectionState::Connecting:
        return "Connecting..." + std::to_string(countdown) + " secs. remaining.";
    case ConnectionState::Resolved:
        return "Connection Solved";
    case ConnectionState::Connected:
        return "Connected to " + host + " " + entry;
    case ConnectionState::Closing:
        return "Closing connection.";
    case ConnectionState::Error:
        return "Connection error. Remote server down?";
    }
    return {};
}

TcpSender::TcpSender(TcpClient& client, Timer& startTimer, Timer& watchTimer, Timer& announceTimer,
                     Timer& countdownTimer, std::string queueDirectory, int port, TransferHooks hooks)
    : m_client(client), m_startTimer(startTimer), m_watchTimer(watchTimer), m_announceTimer(announceTimer),
      m_countdownTimer(countdownTimer), m_queueDirectory(std::move(queueDirectory)), m_port(port),
      m_hooks(std::move(hooks)) {
    m_startTimer.setFiredCallback([this] { startNextEntry(); });
    m_watchTimer.setFiredCallback([this] { watchConnection(); });
    m_announceTimer.setFiredCallback([this] { announce(); });
    m_countdownTimer.setFiredCallback([this] { --m_connectCountdown; });
    for (Timer* timer : {&m_startTimer, &m_watchTimer, &m_announceTimer, &m_countdownTimer})
        timer->setInterval(kTickMilliseconds);
}

TcpSender::~TcpSender() {
    for (Timer* timer : {&m_startTimer, &m_watchTimer, &m_announceTimer, &m_countdownTimer})
        timer->setFiredCallback({});
}

void TcpSender::removeLeftCopies() {
    DeleteFilesEndingIn(m_queueDirectory, kForwardCopySuffix);
}

void TcpSender::start(ForwardJob job) {
    if (m_busy) {
        m_waiting.push_back(std::move(job));
        return;
    }
    begin(std::move(job));
}

bool TcpSender::forwarding(const std::string& name) const {
    const auto concerns = [&name](const ForwardJob& job) {
        return job.releasedName == name || (!job.forwardList.empty() && job.forwardList.back() == name);
    };
    return (m_busy && concerns(m_job)) || std::any_of(m_waiting.begin(), m_waiting.end(), concerns);
}

void TcpSender::begin(ForwardJob job) {
    m_job = std::move(job);
    m_busy = true;
    m_forwardIndex = 0;
    m_connectCountdown = kConnectSeconds;
    m_startTimer.start();
    m_countdownTimer.start();
}

void TcpSender::startNextEntry() {
    ++m_forwardIndex;
    m_connectCountdown = kConnectSeconds;
    if (currentEntry().empty()) {
        // A job without its report: nothing has been confirmed, so nothing is deleted.
        giveUp(Message(Msg::ReportToForwardCannotBe));
        return;
    }
    connect();
    m_startTimer.stop();
    m_watchTimer.start();
    m_announceTimer.start();
}

void TcpSender::connect() {
    m_client.close();
    // A new connection: its peer greets first, and no answer is due yet.
    m_answers.clear();
    m_takingAnswers = true;
    m_greeted = false;
    m_answerDue = false;
    m_endSent = false;
    CallIfSet(m_hooks.showStatus,
              "Trying " + m_job.host + "..." + std::to_string(m_connectCountdown) + " secs remaining.");
    const TcpTarget target = ParseTcpTarget(m_job.host, m_port);
    m_client.connectTo(target.host, target.port);
}

void TcpSender::announce() {
    if (m_client.state() != ConnectionState::Connected)
        return;
    m_announceTimer.stop();
    const std::string& entry = currentEntry();
    // The report travels as its copy, announced under the report's own name. The copy is the server's
    // own work file, which no report may read; the pictures are the report's.
    const std::string full = std::filesystem::path(entry).is_absolute() ? entry : queuePath(entry);
    m_input = atReport() ? OpenRegularFile(m_job.reportCopy) : m_job.readPolicy.open(full).fd;
    if (!m_input && atReport()) {
        giveUp(Message(Msg::ReportToForwardCannotBe));
        return;
    }
    if (!m_input) {
        // A picture that cannot be read is left out; the report goes without it.
        endEntry();
        return;
    }
    sendMessage(".RECEIVE_FILE=" + entry);
    CallIfSet(m_hooks.showStatus, "Sending data..");
}

void TcpSender::onDataArrived(std::string_view bytes) {
    if (!m_takingAnswers || bytes.empty())
        return;
    m_answers.append(bytes);
    // The greeting may arrive on its own or glued to the first answer.
    if (!m_greeted && m_answers.front() == '.') {
        m_greeted = true;
        m_answers.erase(0, 1);
    }
    if (m_answers.empty() || (m_greeted && m_answers == "O"))
        return; // the rest of the answer is still on the way
    // Anything but the greeting and then one "OK" for each message sent, and nothing before that message
    // went out, is no receiving console, or one that went wrong: nothing more is sent to it.
    if (!m_greeted || !m_answerDue || m_answers != "OK") {
        refusePeer();
        return;
    }
    m_answers.clear();
    m_answerDue = false;
    m_peerAnswered = true;
    if (m_endSent)
        entryConfirmed();
    else
        sendNextPiece();
}

void TcpSender::sendMessage(std::string_view message) {
    m_answerDue = true;
    m_client.send(message);
}

void TcpSender::sendNextPiece() {
    char piece[kChunkSize];
    const auto count = ReadUpTo(m_input.get(), piece, kChunkSize);
    if (count > 0) {
        sendMessage(std::string_view(piece, static_cast<std::size_t>(count)));
        return;
    }
    m_endSent = true;
    sendMessage(".END_OF_FILE");
}

void TcpSender::entryConfirmed() {
    if (atReport())
        finish();
    else
        endEntry();
}

void TcpSender::endEntry() {
    m_takingAnswers = false;
    m_answerDue = false;
    m_input = UniqueFd();
    m_client.close();
    m_startTimer.start();
    m_watchTimer.stop();
    m_announceTimer.stop();
}

void TcpSender::refusePeer() {
    // A waiting forward may begin as this one ends.
    const std::string host = m_job.host;
    giveUp(Message(Msg::ForwardingStoppedReceivingPrintServer) + " " + host);
    CallIfSet(m_hooks.showStatus, Message(Msg::ForwardingStoppedReceivingPrintServer) + " " + host);
}

void TcpSender::watchConnection() {
    const ConnectionState state = m_client.state();
    CallIfSet(m_hooks.showStatus, ConnectionStateText(state, m_connectCountdown, m_job.host, currentEntry()));
    if (state == ConnectionState::Connected) {
        // Only a peer that answers "OK" restarts the countdown: one that accepts and then stays silent, or
        // keeps dropping the connection, would otherwise hold the forward (and the loop) for ever.
        if (m_peerAnswered)
            m_connectCountdown = kConnectSeconds;
        m_peerAnswered = false;
    } else {
        if (m_endSent) {
            // The peer may have stored the file or not: the report is kept for the operator rather
            // than sent a second time.
            giveUp(Message(Msg::ConnectionEndedBeforeReceivingPrint) + " " + m_job.host);
            return;
        }
        if (m_input) {
            // The connection broke in the middle of a file: the file starts again on the next connection.
            m_input = UniqueFd();
            m_announceTimer.start();
        }
        connect();
    }
    if (m_connectCountdown < 1)
        giveUp(Message(Msg::NoConnectionToReceivingPrint) + " " + m_job.host);
}

void TcpSender::finish() {
    std::remove(queuePath(m_job.releasedName).c_str());
    std::remove(queuePath(m_job.releasedName + ".TYX").c_str());
    std::remove(queuePath(m_job.forwardList.back()).c_str());
    std::remove(m_job.reportCopy.c_str());
    endForward({m_job.releasedName, m_job.host, true, {}, {}});
}

void TcpSender::giveUp(const std::string& reason) {
    CallIfSet(m_hooks.showStatus, "Aborting connection...");
    // The released entry is kept; when it is gone already (a listing is deleted once converted), the
    // report made from it is kept instead, so nothing is lost.
    std::optional<std::string> kept = KeepNotSent(queuePath(m_job.releasedName));
    if (!kept && !m_job.forwardList.empty())
        kept = KeepNotSent(queuePath(m_job.forwardList.back()));
    std::remove(queuePath(m_job.releasedName + ".TYX").c_str());
    if (!m_job.forwardList.empty())
        std::remove(queuePath(m_job.forwardList.back()).c_str());
    std::remove(m_job.reportCopy.c_str());
    const std::string keptAs = kept ? std::filesystem::path(*kept).filename().string() : std::string();
    endForward({m_job.releasedName, m_job.host, false, keptAs, reason});
}

void TcpSender::endForward(ForwardEnd end) {
    for (Timer* timer : {&m_startTimer, &m_watchTimer, &m_announceTimer, &m_countdownTimer})
        timer->stop();
    m_input = UniqueFd();
    m_client.close();
    m_takingAnswers = false;
    m_busy = false;
    if (!m_waiting.empty()) {
        ForwardJob next = std::move(m_waiting.front());
        m_waiting.pop_front();
        begin(std::move(next));
    }
    CallIfSet(m_hooks.forwardEnded, end);
}

bool TcpSender::atReport() const {
    return m_forwardIndex == static_cast<int>(m_job.forwardList.size());
}

const std::string& TcpSender::currentEntry() const {
    static const std::string none;
    const auto index = static_cast<std::size_t>(m_forwardIndex);
    return index >= 1 && index <= m_job.forwardList.size() ? m_job.forwardList[index - 1] : none;
}

std::string TcpSender::queuePath(const std::string& name) const {
    return JoinPath(m_queueDirectory, name);
}

} // namespace tyx
