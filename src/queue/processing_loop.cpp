#include "queue/processing_loop.h"

#include "common/call_if_set.h"
#include "common/language.h"
#include "common/timer.h"
#include "queue/queue_directory.h"
#include "queue/report_processor.h"

#include <algorithm>
#include <exception>
#include <string>

namespace tyx {

ProcessingLoop::ProcessingLoop(QueueDirectory& queue, ReportProcessor& processor, Timer& passTimer,
                               Timer& watchdog, WindowActions window)
    : m_queue(queue), m_processor(processor), m_passTimer(passTimer), m_watchdog(watchdog),
      m_window(std::move(window)) {
    m_passTimer.setInterval(kIntervalMs);
    m_passTimer.setFiredCallback([this] { runPass(); });
    m_watchdog.setInterval(kWatchdogMs);
    m_watchdog.setFiredCallback([this] { watch(); });
}

void ProcessingLoop::start() {
    schedule(kIntervalMs);
    m_watchdog.start();
}

void ProcessingLoop::schedule(int milliseconds) {
    m_passTimer.setInterval(milliseconds);
    m_passTimer.start();
}

void ProcessingLoop::runPass() {
    if (m_shutDown)
        return;
    ++m_turns;
    // A turn that fails half way must not stop the loop: the failing entry is passed over (or has been
    // held) and tried again at the next pass.
    try {
        if (m_inPass)
            takeNextReport();
        else
            beginPass();
    } catch (const std::exception& failure) {
        CallIfSet(m_listeners.status, LoopStatus{failure.what()});
        endPass();
    }
}

// A command file that cannot be run whole is held with its reason: tried again at every pass, it would
// keep every report waiting.
bool ProcessingLoop::runWaitingCommandFile() {
    const std::vector<std::string> commands = m_queue.commandFiles();
    if (commands.empty())
        return false;
    const std::string& name = commands.front();
    CommandFileEnd end = CommandFileEnd::Executed;
    try {
        end = RunCommandFile(name, m_queue, m_window);
    } catch (const std::exception& failure) {
        tellHeldCommandFile(HoldCommandFile(name, m_queue), failure.what());
        return true;
    }
    if (end == CommandFileEnd::Held)
        tellHeldCommandFile(HeldCommandName(name), Message(Msg::LargerThanCommandFileMay) + " " +
                                                       std::to_string(kMaxCommandFileBytes));
    if (end == CommandFileEnd::Shutdown) {
        m_shutDown = true;
        m_inPass = false;
        m_passTimer.stop();
        m_watchdog.stop();
    }
    return true;
}

void ProcessingLoop::tellHeldCommandFile(const std::string& held, const std::string& why) {
    const std::string text = Message(Msg::CommandFileNotRunKept) + " " + held + " (" + why + ")";
    CallIfSet(m_listeners.status, LoopStatus{text});
    CallIfSet(m_listeners.journal, text);
}

void ProcessingLoop::beginPass() {
    const std::vector<std::string> held = m_queue.heldReports();
    std::vector<std::string> released = m_queue.releasedReports();
    if (runWaitingCommandFile()) {
        if (!m_shutDown)
            schedule(kIntervalMs);
        return;
    }
    if (CallIfSet(m_poller.pollingOn) && !CallIfSet(m_poller.pollTimerOn))
        CallIfSet(m_poller.setPollTimer, true);
    CallIfSet(m_listeners.counts, held.size(), released.size());
    if (m_passedOver)
        std::erase_if(released, m_passedOver);
    if (released.empty() || !m_queue.queueOpen()) {
        CallIfSet(m_listeners.status, LoopStatus{Message(Msg::WaitingForReports), true});
        if (CallIfSet(m_poller.pollingOn) && !m_firstPollDone) {
            m_firstPollDone = true;
            CallIfSet(m_poller.setPollTimer, true);
            CallIfSet(m_poller.pollNow);
        }
        schedule(kIntervalMs);
        return;
    }
    CallIfSet(m_listeners.status, LoopStatus{Message(Msg::ProcessingReports)});
    CallIfSet(m_poller.setPollTimer, false);
    CallIfSet(m_listeners.busy, true);
    m_pass = std::move(released);
    m_next = 0;
    m_inPass = true;
    takeNextReport();
}

// One report of the pass, then back to the event loop; the list is not read again during the pass, and
// an entry renamed meanwhile is passed over.
void ProcessingLoop::takeNextReport() {
    if (runWaitingCommandFile()) {
        if (!m_shutDown)
            endPass();
        return;
    }
    if (!m_queue.queueOpen() || m_next >= m_pass.size()) {
        endPass();
        return;
    }
    const std::string name = m_pass[m_next++];
    // A report deferred leaves the rest of the pass to go on: a forward or a viewer needs no printer.
    if (!m_passedOver || !m_passedOver(name)) {
        if (m_processor.disposeOfReleased(name) == ReportOutcome::Deferred) {
            m_deferred = true;
            m_deferredBecause = m_processor.deferredBecause();
        } else {
            m_retryMs = 0;
        }
    }
    if (m_next >= m_pass.size())
        endPass();
    else
        schedule(0);
}

void ProcessingLoop::endPass() {
    const bool wasInPass = std::exchange(m_inPass, false);
    m_pass.clear();
    if (wasInPass && CallIfSet(m_poller.pollingOn)) {
        CallIfSet(m_poller.setPollTimer, true);
        CallIfSet(m_poller.pollNow);
    }
    m_processor.removeWorkingCopy();
    CallIfSet(m_listeners.busy, false);
    if (std::exchange(m_deferred, false))
        waitAndTryAgain(m_deferredBecause);
    else if (m_retryMs == 0)
        CallIfSet(m_listeners.status, LoopStatus{Message(Msg::WaitingForReports), true});
    schedule(std::max(kIntervalMs, m_retryMs));
}

void ProcessingLoop::waitAndTryAgain(const std::string& why) {
    const bool first = m_retryMs == 0;
    m_retryMs = first ? kIntervalMs : std::min(2 * m_retryMs, kLongestRetryMs);
    const std::string text =
        why + " " + Message(Msg::ReleasedReportsWaitInQueue) + " " + std::to_string(m_retryMs / 1000) + " s";
    CallIfSet(m_listeners.status, LoopStatus{text});
    if (first)
        CallIfSet(m_listeners.journal, text);
}

// Nothing but SHUTDOWN stops the loop. Should the pass timer still fall silent for longer than the loop's own
// wait while work is waiting, the loop is started again and the system's log says so.
void ProcessingLoop::watch() {
    if (m_shutDown)
        return;
    if (m_turns != m_turnsWatched) {
        m_turnsWatched = m_turns;
        m_silentLooks = 0;
        return;
    }
    if (++m_silentLooks * kWatchdogMs <= std::max(kIntervalMs, m_retryMs))
        return;
    std::vector<std::string> released =
        m_queue.queueOpen() ? m_queue.releasedReports() : std::vector<std::string>{};
    if (m_passedOver)
        std::erase_if(released, m_passedOver);
    if (released.empty() && m_queue.commandFiles().empty())
        return;
    CallIfSet(m_listeners.journal, Message(Msg::PrintServersLoopHadFallen));
    schedule(0);
}

} // namespace tyx
