/*
 * Receives files from a sending console over one TCP connection at a time and writes them into the
 * queue folder. An allowed peer is answered with "." and holds the processing gate until the
 * connection ends. Its bytes go through the MessageFramer, and each framed message, whether a
 * command or a data piece, is answered "OK". A file is written to a hidden part file, with each
 * piece held back one step so that the last piece can lose an older sender's NUL fill, and is
 * moved into the queue at .END_OF_FILE. An idle timeout or a close discards an unfinished file.
 */
#include "console/tcp_receiver.h"

#include "common/file_name.h"
#include "common/files.h"
#include "common/language.h"
#include "console/queue_arrival.h"
#include "console/tcp_connection.h"
#include "console/tcp_settings.h"
#include "console/timer.h"

#include <cstdio>
#include <unistd.h>

namespace tyx {

namespace {

// An older sender sends the last piece as a whole 900-byte buffer whose unread part stays NUL. Such
// fill is recognised only in a file that holds no NUL anywhere else (a text report): a trailing NUL
// run of a full last piece whose other bytes hold no NUL. Binary files keep every byte they were sent.
void DropOlderSenderFill(std::string& lastPiece, bool earlierNul) {
    // Example: a 900-byte last piece of 300 text bytes and 600 NULs keeps 300 bytes; a shorter
    // piece is never trimmed.
    if (earlierNul || lastPiece.size() != MessageFramer::kChunkSize)
        return;
    const auto lastByte = lastPiece.find_last_not_of('\0');
    const std::size_t keep = lastByte == std::string::npos ? 0 : lastByte + 1;
    // The first NUL must begin the trailing run, so a piece with a NUL inside its text keeps every
    // byte.
    if (keep < lastPiece.size() && lastPiece.find('\0') == keep)
        lastPiece.resize(keep);
}

} // namespace

TcpReceiver::TcpReceiver(TcpConnection& connection, Timer& idleTimer, Timer& settleTimer,
                         std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks)
    : m_connection(connection), m_idleTimer(idleTimer), m_settleTimer(settleTimer),
      m_queueDirectory(std::move(queueDirectory)), m_allowList(settings.allow), m_hooks(std::move(hooks)) {
    m_idleTimer.setInterval(settings.idleSeconds * 1000);
    m_settleTimer.setInterval(kSettleMilliseconds);
    m_idleTimer.setFiredCallback([this] {
        showStatus(Message(320));
        endConnection();
    });
    m_settleTimer.setFiredCallback([this] { onSettled(); });
}

TcpReceiver::~TcpReceiver() {
    m_idleTimer.setFiredCallback({});
    m_settleTimer.setFiredCallback({});
    discardFile();
}

std::string TcpReceiver::PartialName(const std::string& name) {
    return "." + name + ".part";
}

void TcpReceiver::onConnectionRequest(const std::string& peerAddress) {
    if (!m_allowList.allows(peerAddress)) {
        showStatus(Message(318) + " " + peerAddress);
        m_connection.close();
        return;
    }
    // A new allowed peer ends the current connection, which discards its unfinished file and lets
    // go of the gate before the new hold.
    if (m_serving)
        endConnection();
    if (m_hooks.pauseProcessing)
        m_hooks.pauseProcessing();
    m_serving = true;
    showStatus("Connecting...");
    showStatus("Connection accepted from " + peerAddress);
    m_connection.send(".");
    m_idleTimer.start();
}

void TcpReceiver::onDataArrived(std::string_view bytes) {
    if (!m_serving)
        return;
    // Any arriving bytes restart the idle timeout.
    m_idleTimer.start();
    showStatus("Receiving data...");
    m_framer.append(bytes);
    while (auto message = m_framer.next()) {
        handleMessage(*message);
        if (!m_serving)
            return;
    }
    // Leftover bytes count as a message only after the settle interval passes with no more data.
    if (m_framer.holdsBytes())
        m_settleTimer.start();
    else
        m_settleTimer.stop();
}

void TcpReceiver::onSettled() {
    m_settleTimer.stop();
    if (const auto message = m_framer.settle())
        handleMessage(*message);
}

void TcpReceiver::onPeerClosed() {
    if (!m_serving)
        return;
    showStatus("Connection closed.");
    endConnection();
}

void TcpReceiver::handleMessage(const std::string& message) {
    // The command word runs up to "="; data pieces not starting with "." have no word.
    const std::string word = message.front() == '.' ? message.substr(0, message.find('=')) : std::string();
    if (word == ".CLOSE_CONNECTION") {
        showStatus("Connection closed.");
        endConnection();
        return;
    }
    if (word == ".END_OF_FILE")
        finishFile();
    else if (word == ".RECEIVE_FILE")
        beginFile(std::string_view(message).substr(word.size() + (word.size() < message.size() ? 1 : 0)));
    else
        writeData(message);
    // The sender waits for this answer before it sends the next message.
    m_connection.send("OK");
}

void TcpReceiver::beginFile(std::string_view announcedPath) {
    // A new announcement drops any file that was left unfinished.
    discardFile();
    const auto name = BareFileName(announcedPath);
    if (!name) {
        showStatus(Message(319) + " " + std::string(announcedPath));
        return;
    }
    m_finalPath = JoinPath(m_queueDirectory, *name);
    // The part name starts with "." and ends in ".part", so a file still arriving does not carry a
    // queue extension.
    m_partialPath = JoinPath(m_queueDirectory, PartialName(*name));
    // A link planted under the part name is removed, never written through.
    m_output = CreateNewFile(m_partialPath);
    if (!m_output)
        m_partialPath.clear();
}

void TcpReceiver::writeData(const std::string& data) {
    if (m_partialPath.empty())
        return;
    writeHeldBack();
    // The newest piece waits until the next piece or .END_OF_FILE, because only the last piece of
    // a file may be trimmed.
    m_heldBack = data;
}

void TcpReceiver::writeHeldBack() {
    if (m_heldBack.find('\0') != std::string::npos)
        m_wroteNul = true;
    if (!WriteAll(m_output.get(), m_heldBack))
        m_outputFailed = true;
    m_heldBack.clear();
}

void TcpReceiver::finishFile() {
    if (m_partialPath.empty())
        return;
    DropOlderSenderFill(m_heldBack, m_wroteNul);
    writeHeldBack();
    // A failed close counts as a failed write.
    const bool written = ::close(m_output.release()) == 0 && !m_outputFailed;
    if (!written ||
        !MoveIntoQueue(m_partialPath, m_finalPath, [this](const std::string& text) { showStatus(text); }))
        std::remove(m_partialPath.c_str());
    m_outputFailed = false;
    m_partialPath.clear();
    m_wroteNul = false;
}

void TcpReceiver::discardFile() {
    if (m_partialPath.empty())
        return;
    m_output = UniqueFd();
    m_outputFailed = false;
    std::remove(m_partialPath.c_str());
    m_partialPath.clear();
    m_heldBack.clear();
    m_wroteNul = false;
}

void TcpReceiver::endConnection() {
    // A file cut short is gone before the peer can see the connection end.
    discardFile();
    m_connection.close();
    m_framer.clear();
    m_idleTimer.stop();
    m_settleTimer.stop();
    // The gate is released only once per served connection, however many times endConnection runs.
    if (!m_serving)
        return;
    m_serving = false;
    if (m_hooks.resumeProcessing)
        m_hooks.resumeProcessing();
}

void TcpReceiver::showStatus(const std::string& text) const {
    if (m_hooks.showStatus)
        m_hooks.showStatus(text);
}

} // namespace tyx
