#pragma once

#include "console/command_file.h"
#include "console/processing_gate.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

class QueueDirectory;
class ReportProcessor;
class Timer;

// What the loop tells the console window.
struct LoopListeners {
    std::function<void(const std::string&)> status;                     // the status bar text
    std::function<void(std::size_t held, std::size_t released)> counts; // the queue counts
    std::function<void(bool busy)> busy;                                // the busy pointer
};

// The FTP poller as the loop steers it: quiet while reports are processed, polled at once after. Any
// may be left empty while no poller is present.
struct PollerControl {
    std::function<bool()> pollingOn; // a connection file is loaded
    std::function<void(bool on)> setPollTimer;
    std::function<bool()> pollTimerOn;
    std::function<void()> pollNow;
};

// The print server's processing loop. Each firing of Timer1 is one pass: it runs one waiting command
// file, or takes every released report in list order while the queue is open. Timer1 is off for the
// length of a pass, so passes never overlap, and for as long as its gate is held by other work (a TCP
// receive, an FTP download, a forward).
class ProcessingLoop {
public:
    // The interval of Timer1.
    static constexpr int kIntervalMs = 5000;

    ProcessingLoop(QueueDirectory& queue, ReportProcessor& processor, Timer& timer1, WindowActions window);
    ProcessingLoop(const ProcessingLoop&) = delete;
    ProcessingLoop& operator=(const ProcessingLoop&) = delete;

    void setListeners(LoopListeners listeners) { m_listeners = std::move(listeners); }
    void setPoller(PollerControl poller) { m_poller = std::move(poller); }

    // Switches Timer1 on with its interval: a pass every five seconds from now.
    void start();
    // What work that must not meet a pass holds while it runs: Timer1 is off from the first hold to the
    // end of the last.
    ProcessingGate& gate() { return m_gate; }
    // One pass now; nothing while the gate is held (its end switches Timer1 on). A pass that hands a
    // report to the forwarding sender ends there; Timer1 stays off while the sender holds the gate. A
    // pass that met SHUTDOWN leaves it off.
    void runPass();

private:
    enum class PassEnd { Done, Suspended };

    PassEnd pass();
    // Runs the first waiting command file, if any; true when one ran.
    bool runWaitingCommandFile(PassEnd& end);
    // Takes the released entries; nothing when all were taken, otherwise how the pass ends at once.
    std::optional<PassEnd> processReleased(const std::vector<std::string>& released);

    QueueDirectory& m_queue;
    ReportProcessor& m_processor;
    Timer& m_timer;
    WindowActions m_window;
    LoopListeners m_listeners;
    PollerControl m_poller;
    ProcessingGate m_gate;
    bool m_inPass = false; // a pass switches Timer1 on at its own end
    bool m_firstPollDone = false;
};

} // namespace tyx
