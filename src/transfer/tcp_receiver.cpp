#include "transfer/tcp_receiver.h"

#include "common/call_if_set.h"
#include "common/file_name.h"
#include "common/files.h"
#include "common/free_space.h"
#include "common/language.h"
#include "common/timer.h"
#include "queue/queue_arrival.h"
#include "queue/queue_naming.h"
#include "queue/tcp_connection.h"
#include "queue/tcp_settings.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace tyx {

namespace {

constexpr std::size_t kWriteBlockBytes = std::size_t{64} * 1024;

} // namespace

TcpReceiver::TcpReceiver(TcpConnection& connection, Timer& idleTimer, Timer& settleTimer,
                         Timer& deadlineTimer, std::string queueDirectory, const TcpSettings& settings,
                         TransferHooks hooks)
    : m_connection(connection), m_idleTimer(idleTimer), m_settleTimer(settleTimer),
      m_deadlineTimer(deadlineTimer), m_queueDirectory(std::move(queueDirectory)),
      m_allowList(settings.allow), m_remoteCommands(settings.remoteCommands),
      m_maxReceiveBytes(static_cast<long long>(settings.maxReceiveMiB) << 20), m_hooks(std::move(hooks)) {
    m_idleTimer.setInterval(settings.idleSeconds * 1000);
    m_deadlineTimer.setInterval(1000);
    m_idleTimer.setFiredCallback([this] {
        CallIfSet(m_hooks.showStatus, Message(Msg::ConnectionClosedNothingReceivedFor));
        endConnection();
    });
    m_settleTimer.setFiredCallback([this] { onSettled(); });
    m_deadlineTimer.setFiredCallback([this] { onDeadlineTick(); });
}

TcpReceiver::~TcpReceiver() {
    m_idleTimer.setFiredCallback({});
    m_settleTimer.setFiredCallback({});
    m_deadlineTimer.setFiredCallback({});
    discardFile();
}

std::string TcpReceiver::partialName(const std::string& name) {
    return "." + name + ".part";
}

void TcpReceiver::onConnectionRequest(const std::string& peerAddress) {
    if (!m_allowList.allows(peerAddress)) {
        CallIfSet(m_hooks.showStatus, Message(Msg::ConnectionRefusedAddressNotAllowed) + " " + peerAddress);
        CallIfSet(m_hooks.failed, Message(Msg::ConnectionRefusedAddressNotAllowed) + " " + peerAddress);
        m_connection.close();
        return;
    }
    if (m_serving)
        endConnection();
    m_serving = true;
    m_peer = peerAddress;
    CallIfSet(m_hooks.showStatus, "Connecting...");
    CallIfSet(m_hooks.showStatus, "Connection accepted from " + peerAddress);
    // Before the greeting: a peer already gone ends the connection inside the send. The time a peer
    // has counts from here, so a connection that stores nothing ends at its deadline however it talks.
    m_idleTimer.start();
    m_receivedBytes = 0;
    m_transferSeconds = 0;
    m_deadlineTimer.start();
    m_connection.send(".");
}

void TcpReceiver::onDataArrived(std::string_view bytes) {
    if (!m_serving)
        return;
    m_idleTimer.start();
    CallIfSet(m_hooks.showStatus, "Receiving data...");
    m_framer.append(bytes);
    takeMessages();
}

void TcpReceiver::onSettled() {
    m_settleTimer.stop();
    m_framer.settle();
    takeMessages();
}

// Handles every message the framer can tell, then waits for the quiet that may end what is left.
void TcpReceiver::takeMessages() {
    while (auto message = m_framer.next()) {
        handleFramed(*message);
        if (!m_serving)
            return;
    }
    if (const auto quiet = m_framer.quietNeeded()) {
        m_settleTimer.setInterval(*quiet);
        m_settleTimer.start();
    } else {
        m_settleTimer.stop();
    }
}

void TcpReceiver::onPeerClosed() {
    if (!m_serving)
        return;
    CallIfSet(m_hooks.showStatus, "Connection closed.");
    endConnection();
}

void TcpReceiver::onDeadlineTick() {
    ++m_transferSeconds;
    const auto allowed = kTransferBaseSeconds + m_receivedBytes / kTransferFloorBytesPerSecond;
    if (static_cast<std::size_t>(m_transferSeconds) > allowed)
        failTransfer(Message(Msg::TransferTookTooLongClosed));
}

void TcpReceiver::handleFramed(const FramedMessage& message) {
    switch (message.kind) {
    case FramedMessage::Kind::Whole:
        handleMessage(message.bytes);
        break;
    case FramedMessage::Kind::RestOfName:
        m_announcedPath += message.bytes;
        beginFile();
        break;
    case FramedMessage::Kind::RestOfPiece:
        if (const std::optional<Msg> refusal = writeData(message.bytes))
            failTransfer(Message(*refusal));
        break;
    }
}

void TcpReceiver::handleMessage(const std::string& message) {
    const std::string word = message.front() == '.' ? message.substr(0, message.find('=')) : std::string();
    if (word == ".CLOSE_CONNECTION") {
        CallIfSet(m_hooks.showStatus, "Connection closed.");
        endConnection();
        return;
    }
    if (word == ".END_OF_FILE") {
        if (!finishFile())
            return failTransfer(Message(Msg::ReceivedFileCouldNotBe));
    } else if (word == ".RECEIVE_FILE") {
        m_announcedPath = message.substr(word.size() + (word.size() < message.size() ? 1 : 0));
        beginFile();
    } else if (const std::optional<Msg> refusal = writeData(message)) {
        return failTransfer(Message(*refusal));
    }
    m_connection.send("OK");
}

void TcpReceiver::beginFile() {
    discardFile();
    m_finalPath.clear();
    const auto name = BareFileName(m_announcedPath);
    // The job log, the lock and the work files are the console's own: no peer may deliver one. Nor may
    // it deliver a command file where REMOTE_COMMANDS refuses them.
    if (!name || IsReservedQueueName(*name) || (!m_remoteCommands && HasExtension(*name, ".CMD"))) {
        CallIfSet(m_hooks.showStatus, Message(Msg::AnnouncedFileNameRefusedFile) + " " + m_announcedPath);
        return;
    }
    m_finalPath = JoinPath(m_queueDirectory, *name);
    m_partialPath = JoinPath(m_queueDirectory, partialName(*name));
    // A link planted under the part name is removed, never written through.
    m_output = CreateNewFile(m_partialPath);
    if (!m_output) {
        m_partialPath.clear();
        return;
    }
    m_fileBytes = 0;
    // A received file always leaves the reserve on the queue's disk, for the reports made from it.
    m_fileLimit =
        std::max(0LL, RoomIn(m_queueDirectory, m_maxReceiveBytes + kDiskRoomReserve) - kDiskRoomReserve);
}

// Data outside a stored file (none announced, or a refused name) is answered and dropped; the
// ".END_OF_FILE" that follows is then not answered.
std::optional<Msg> TcpReceiver::writeData(std::string_view data) {
    if (m_partialPath.empty())
        return std::nullopt;
    m_receivedBytes += data.size();
    // Refused as it grows, before the disk fills: the peer is not answered and keeps the file.
    m_fileBytes += static_cast<long long>(data.size());
    if (m_fileBytes > m_fileLimit)
        return Msg::FileLargerThanMaxReceive;
    m_unwritten.append(data);
    if (m_unwritten.size() < kWriteBlockBytes || flushData())
        return std::nullopt;
    return Msg::ReceivedFileCouldNotBe;
}

bool TcpReceiver::flushData() {
    const bool written = WriteAll(m_output.get(), m_unwritten);
    m_unwritten.clear();
    return written;
}

// The file is stored as sent, to the last byte: the NUL fill an older sender puts after the end of its
// last 900-byte piece cannot be told from a file that ends in NULs, so both are kept.
bool TcpReceiver::finishFile() {
    if (m_partialPath.empty())
        return false;
    const bool written = flushData();
    const bool closed = CloseChecked(std::move(m_output)) && written;
    const std::optional<std::string> stored =
        closed ? MoveIntoQueue(m_partialPath, m_finalPath, m_hooks.showStatus) : std::nullopt;
    if (!stored)
        std::remove(m_partialPath.c_str());
    else
        CallIfSet(m_hooks.arrived, *stored, "TCP " + m_peer);
    m_partialPath.clear();
    if (stored) {
        // A stored file earns the connection its time anew.
        m_receivedBytes = 0;
        m_transferSeconds = 0;
    }
    return stored.has_value();
}

void TcpReceiver::discardFile() {
    m_unwritten.clear();
    if (m_partialPath.empty())
        return;
    m_output = UniqueFd();
    std::remove(m_partialPath.c_str());
    m_partialPath.clear();
}

// The sender is not answered, so it keeps the file; the part written so far goes.
void TcpReceiver::failTransfer(const std::string& reason) {
    const std::string text = reason + " " + (m_finalPath.empty() ? m_announcedPath : m_finalPath);
    CallIfSet(m_hooks.showStatus, text);
    CallIfSet(m_hooks.failed, text);
    endConnection();
}

void TcpReceiver::endConnection() {
    // A file cut short is gone before the peer can see the connection end.
    discardFile();
    m_connection.close();
    m_framer.clear();
    m_idleTimer.stop();
    m_settleTimer.stop();
    m_deadlineTimer.stop();
    m_serving = false;
}

} // namespace tyx
