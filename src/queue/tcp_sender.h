#pragma once

#include "common/read_policy.h"
#include "queue/tcp_connection.h"
#include "queue/transfer_hooks.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

class Timer;

// How the copy of a report that travels is named in the queue folder: the report's name with this
// appended. It is never listed as a report.
inline constexpr std::string_view kForwardCopySuffix = ".$$$$";

// One report to forward to another console.
struct ForwardJob {
    // `ForwardList`: the picture paths as written in the report, then the report's bare queue name.
    std::vector<std::string> forwardList;
    // The released entry the report was made from (its converted copy is that name + ".TYX").
    std::string releasedName;
    // The `SEND_TO` value: host name or address of the receiving console, with ":port" when it does not
    // listen on this console's own port.
    std::string host;
    // What the entries may be read from: the pictures were checked when the job was made, and are
    // checked again as each is opened.
    ReadPolicy readPolicy;
    // The full path of the work file, in the console's private folder, that is sent under the report's
    // name: the report as it travels. The report itself stays as it is until the peer has confirmed it.
    std::string reportCopy;
};

// The sending end of the report transfer (`tcpclient_1`): one connection per `ForwardList` entry,
// reconnecting every second until 20 seconds pass without an answer from the peer; ".RECEIVE_FILE=" +
// entry, then the file's bytes in 900-byte messages (the last one as long as what remains), each sent on
// the receiver's "OK", then ".END_OF_FILE", whose "OK" says the peer stored the file. Only the "OK" to
// the report's ".END_OF_FILE" lets the released entry be deleted; until then the queue holds the report
// as it came. When no connection can be made, or one ends before that "OK", it is kept as name +
// ".NOT_SENT", numbered like an arrival so that it never replaces another. The peer is held to the
// protocol: its greeting is exactly "." and each answer exactly "OK", one per message sent; any other
// byte ends the forward the same way. Forwards run beside the processing loop, which passes over the
// reports being forwarded; a forward handed over meanwhile waits its turn.
class TcpSender {
public:
    static constexpr int kTickMilliseconds = 1000;
    static constexpr int kConnectSeconds = 20;
    static constexpr std::size_t kChunkSize = 900;

    // startTimer, watchTimer, announceTimer and countdownTimer are `Timer_1`, `Timer_2`, `Timer_3` and
    // `timer_timeout`. All stay owned by the caller.
    TcpSender(TcpClient& client, Timer& startTimer, Timer& watchTimer, Timer& announceTimer,
              Timer& countdownTimer, std::string queueDirectory, int port, TransferHooks hooks);
    ~TcpSender();
    TcpSender(const TcpSender&) = delete;
    TcpSender& operator=(const TcpSender&) = delete;

    // Removes the copies a console that ended during a forward left in the queue folder; their reports
    // are still whole there and are forwarded again. Only before the first forward.
    void removeLeftCopies();
    // Starts forwarding a report, or queues it behind the forward under way.
    void start(ForwardJob job);
    // True while the released entry name, or the report made from it, is being forwarded or waits for
    // its turn.
    bool forwarding(const std::string& name) const;
    // Bytes arrived on the client connection (the greeting, answers).
    void onDataArrived(std::string_view bytes);
    // True from start until the last forward is confirmed or given up.
    bool busy() const { return m_busy; }
    int forwardIndex() const { return m_forwardIndex; }
    int connectCountdown() const { return m_connectCountdown; }

private:
    void begin(ForwardJob job);
    void startNextEntry();
    void announce();
    void sendMessage(std::string_view message);
    void sendNextPiece();
    // The peer confirmed the current entry: the report ends the forward, a picture makes way for the
    // next entry.
    void entryConfirmed();
    // The current entry is done (sent, or left out): the next tick of the start timer takes the next.
    void endEntry();
    void refusePeer();
    void watchConnection();
    void connect();
    void finish();
    void giveUp(const std::string& reason);
    void endForward(ForwardEnd end);
    const std::string& currentEntry() const;
    bool atReport() const;
    std::string queuePath(const std::string& name) const;

    TcpClient& m_client;
    Timer& m_startTimer;
    Timer& m_watchTimer;
    Timer& m_announceTimer;
    Timer& m_countdownTimer;
    std::string m_queueDirectory;
    int m_port;
    TransferHooks m_hooks;

    bool m_busy = false;
    ForwardJob m_job;
    std::deque<ForwardJob> m_waiting; // handed over while m_job was under way
    int m_forwardIndex = 0;
    int m_connectCountdown = kConnectSeconds;
    UniqueFd m_input;
    std::string m_answers;        // bytes of an answer that is still arriving
    bool m_takingAnswers = false; // from a connect until the "OK" to ".END_OF_FILE"
    bool m_greeted = false;       // the greeting "." arrived on this connection
    bool m_answerDue = false;     // a message was sent whose "OK" has not arrived
    bool m_endSent = false;       // ".END_OF_FILE" went out on this connection
    bool m_peerAnswered = false;  // an "OK" arrived since the last watch tick
};

// The text shown for a connection state while forwarding.
std::string ConnectionStateText(ConnectionState state, int countdown, const std::string& host,
                                const std::string& entry);

} // namespace tyx
