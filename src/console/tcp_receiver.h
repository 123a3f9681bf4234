#pragma once

#include "common/safe_file.h"
#include "console/message_framer.h"
#include "console/peer_allow_list.h"
#include "console/transfer_hooks.h"

#include <string>
#include <string_view>

namespace tyx {

class TcpConnection;
class Timer;
struct TcpSettings;

// The receiving end of the report transfer (`svr`): one connection at a time; the greeting "." on
// accepting; ".RECEIVE_FILE=" + path opens a file named after the last piece of path in the queue
// directory; data is appended; ".END_OF_FILE" completes the file; ".CLOSE_CONNECTION" closes the
// connection; every message but the close is answered "OK". The processing loop is paused from the
// connection request until the connection closes. A file is written under a temporary name that no
// queue list matches and gets its own name only when complete, so a broken transfer leaves nothing
// for the processing loop.
class TcpReceiver {
public:
    // How long the peer may pause inside a message before what arrived counts as the whole message.
    static constexpr int kSettleMilliseconds = 20;

    // connection is the one being served; idleTimer closes a silent connection, settleTimer ends a
    // message whose length is not known. All stay owned by the caller.
    TcpReceiver(TcpConnection& connection, Timer& idleTimer, Timer& settleTimer, std::string queueDirectory,
                const TcpSettings& settings, TransferHooks hooks);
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
    static std::string PartialName(const std::string& name);

private:
    void handleMessage(const std::string& message);
    void beginFile(std::string_view announcedPath);
    void writeData(const std::string& data);
    void finishFile();
    void discardFile();
    void writeHeldBack();
    void endConnection();
    void onSettled();
    void showStatus(const std::string& text) const;

    TcpConnection& m_connection;
    Timer& m_idleTimer;
    Timer& m_settleTimer;
    std::string m_queueDirectory;
    PeerAllowList m_allowList;
    TransferHooks m_hooks;

    bool m_serving = false;
    MessageFramer m_framer;
    UniqueFd m_output;
    bool m_outputFailed = false;
    std::string m_partialPath; // "" when no file is being received
    std::string m_finalPath;
    // The last data message, written when the next one arrives, so that the NUL fill of an older
    // sender's last 900-byte piece can be told at ".END_OF_FILE".
    std::string m_heldBack;
    bool m_wroteNul = false;
};

} // namespace tyx
