#pragma once

#include "common/message_id.h"
#include "common/safe_file.h"
#include "queue/transfer_hooks.h"
#include "transfer/message_framer.h"
#include "transfer/peer_allow_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace tyx {

class TcpConnection;
class Timer;
struct TcpSettings;

// The receiving end of the report transfer (`svr`): one connection at a time; the greeting "." on
// accepting; ".RECEIVE_FILE=" + path opens a file named after the last piece of path in the queue
// directory; data is appended; ".END_OF_FILE" completes the file; ".CLOSE_CONNECTION" closes the
// connection; every other message is answered "OK" exactly once. A file is written under a temporary
// name that no queue list matches and gets its own name only when complete, so the processing loop goes
// on while files arrive and a broken transfer leaves nothing for it. ".END_OF_FILE" is answered only once the
// file is stored under its name, and a piece that cannot be written is not answered: the connection is closed
// instead, so a sender never hears "OK" for a file that was not stored and keeps it.
class TcpReceiver {
public:
    // A connection must store its next file within this time (from its accept, or from the file before)
    // plus one second per kTransferFloorBytesPerSecond received, so that a peer trickling bytes inside
    // the idle time-out, or talking without ever storing a file, cannot hold its session at will.
    static constexpr int kTransferBaseSeconds = 60;
    static constexpr std::size_t kTransferFloorBytesPerSecond = 4096;

    // connection is the one being served; idleTimer closes a silent connection, settleTimer ends a
    // message whose length is not known, deadlineTimer ticks the seconds of a file's transfer. All stay
    // owned by the caller.
    TcpReceiver(TcpConnection& connection, Timer& idleTimer, Timer& settleTimer, Timer& deadlineTimer,
                std::string queueDirectory, const TcpSettings& settings, TransferHooks hooks);
    ~TcpReceiver();
    TcpReceiver(const TcpReceiver&) = delete;
    TcpReceiver& operator=(const TcpReceiver&) = delete;

    // A peer has connected; a peer not allowed is closed at once.
    void onConnectionRequest(const std::string& peerAddress);
    // Bytes arrived on the connection.
    void onDataArrived(std::string_view bytes);
    // The peer closed the connection.
    void onPeerClosed();
    // True while a connection is served.
    bool serving() const { return m_serving; }
    // The queue folder of the files announced from now on.
    void setQueueDirectory(std::string path) { m_queueDirectory = std::move(path); }

    // The temporary name a file named name is written under until it is complete.
    static std::string partialName(const std::string& name);

private:
    void takeMessages();
    void handleFramed(const FramedMessage& message);
    void handleMessage(const std::string& message);
    void beginFile();
    // Gathers a piece of the file; the message that says why it cannot be stored, if it cannot.
    std::optional<Msg> writeData(std::string_view data);
    // Writes what writeData gathered into the part file; false when the file refuses it.
    bool flushData();
    bool finishFile();
    void discardFile();
    void failTransfer(const std::string& reason);
    void endConnection();
    void onSettled();
    void onDeadlineTick();

    TcpConnection& m_connection;
    Timer& m_idleTimer;
    Timer& m_settleTimer;
    Timer& m_deadlineTimer;
    std::string m_queueDirectory;
    PeerAllowList m_allowList;
    bool m_remoteCommands; // command files are taken
    long long m_maxReceiveBytes;
    TransferHooks m_hooks;

    bool m_serving = false;
    std::string m_peer; // the address of the peer served
    MessageFramer m_framer;
    UniqueFd m_output;
    // Pieces gathered for the part file: one write for many 900-byte pieces. A console ended in the
    // middle loses only a part file, which is never printed.
    std::string m_unwritten;
    std::string m_announcedPath; // as announced, grown when its rest arrives late
    std::string m_partialPath;   // "" when no file is being received
    std::string m_finalPath;
    std::size_t m_receivedBytes = 0;
    long long m_fileBytes = 0; // of the file being received
    long long m_fileLimit = 0; // the most it may take: MAX_RECEIVE, or the room on the disk less a reserve
    int m_transferSeconds = 0;
};

} // namespace tyx
