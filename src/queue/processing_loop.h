#pragma once

#include "queue/command_file.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tyx {

class QueueDirectory;
class ReportProcessor;
class Timer;

// A status text of the loop, and whether it says that the loop is idle: waiting for the next pass with
// nothing to do. Anything else tells of a round of work (a pass, a command file, a retry).
struct LoopStatus {
    std::string text;
    bool idle = false;
};

// What the loop tells the console window.
struct LoopListeners {
    std::function<void(const LoopStatus&)> status;                      // the status bar text
    std::function<void(std::size_t held, std::size_t released)> counts; // the queue counts
    std::function<void(bool busy)> busy;                                // the busy pointer
    std::function<void(const std::string&)> journal; // what the watchdog did, for the system's log
};

// The FTP poller as the loop steers it: quiet while reports are processed, polled at once after. Any
// may be left empty while no poller is present.
struct PollerControl {
    std::function<bool()> pollingOn; // a connection file is loaded
    std::function<void(bool on)> setPollTimer;
    std::function<bool()> pollTimerOn;
    std::function<void()> pollNow;
};

// The print server's processing loop. Each firing of the pass timer (every five seconds) begins a pass: it
// runs one waiting command file, or takes the released reports of the moment in list order while the queue is
// open. A pass takes one report per turn of the event loop (the pass timer fires at once meanwhile), so the
// TCP receiver, the FTP poller, the folder watch and the window are served between two reports, and a
// command file that arrives is run before the next report. Nothing else stops the loop: receiving and
// forwarding go on beside it, since what they write has names no list takes until it is whole, and the
// reports being forwarded are passed over. A printer system that does not answer, or a full disk, makes
// the loop wait a growing time before the next try. A watchdog restarts the loop, and says so, should it ever
// fall silent while released reports wait.
class ProcessingLoop {
public:
    // The interval of the pass timer between passes.
    static constexpr int kIntervalMs = 5000;
    // The longest wait before another try while the printer system does not answer.
    static constexpr int kLongestRetryMs = 60000;
    // The watchdog looks this often; a loop that took no turn since its last look is restarted.
    static constexpr int kWatchdogMs = 3 * kIntervalMs;

    // passTimer drives the passes, watchdog checks on them; both stay owned by the caller.
    ProcessingLoop(QueueDirectory& queue, ReportProcessor& processor, Timer& passTimer, Timer& watchdog,
                   WindowActions window);
    ProcessingLoop(const ProcessingLoop&) = delete;
    ProcessingLoop& operator=(const ProcessingLoop&) = delete;

    void setListeners(LoopListeners listeners) { m_listeners = std::move(listeners); }
    void setPoller(PollerControl poller) { m_poller = std::move(poller); }
    // Released reports the loop passes over: those being forwarded.
    void setPassedOver(std::function<bool(const std::string& name)> passedOver) {
        m_passedOver = std::move(passedOver);
    }

    // Switches the pass timer and the watchdog on: a pass every five seconds from now.
    void start();
    // One turn now: a new pass, or the next report of the pass under way. A pass that met SHUTDOWN
    // leaves the pass timer off.
    void runPass();
    // True while a pass takes its reports.
    bool inPass() const { return m_inPass; }

private:
    // Runs the first waiting command file, if any; true when one ran.
    bool runWaitingCommandFile();
    // Tells the status and the journal that a command file was held as held, and why.
    void tellHeldCommandFile(const std::string& held, const std::string& why);
    void beginPass();
    void takeNextReport();
    void endPass();
    // A report of the pass was deferred: the printer system did not answer, or the disk is full (why).
    // The next pass waits longer each time.
    void waitAndTryAgain(const std::string& why);
    void schedule(int milliseconds);
    void watch();

    QueueDirectory& m_queue;
    ReportProcessor& m_processor;
    Timer& m_passTimer;
    Timer& m_watchdog;
    WindowActions m_window;
    LoopListeners m_listeners;
    PollerControl m_poller;
    std::function<bool(const std::string&)> m_passedOver;
    std::vector<std::string> m_pass; // the released reports taken when the pass began
    std::size_t m_next = 0;          // the next of them
    bool m_deferred = false;         // a report of this pass was deferred
    std::string m_deferredBecause;   // why
    bool m_inPass = false;
    bool m_shutDown = false;
    bool m_firstPollDone = false;
    int m_retryMs = 0;
    unsigned m_turns = 0;        // turns taken, for the watchdog
    unsigned m_turnsWatched = 0; // at the watchdog's last look
    int m_silentLooks = 0;       // looks of the watchdog since the last turn
};

} // namespace tyx
