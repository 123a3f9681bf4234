/*
 * Drives the queue passes from Timer1. runPass stops the timer, runs pass() and switches the timer
 * back on only if the pass ended Done and the gate is open. A pass first runs one waiting command
 * file, and only when there is none does it report the counts and process the released reports.
 * The gate's callbacks stop Timer1 when the first hold begins and start it again when the last
 * ends, unless a pass is running.
 */
#include "console/processing_loop.h"

#include "common/call_if_set.h"
#include "common/language.h"
#include "console/queue_directory.h"
#include "console/report_processor.h"
#include "console/timer.h"

#include <exception>

namespace tyx {

ProcessingLoop::ProcessingLoop(QueueDirectory& queue, ReportProcessor& processor, Timer& timer1,
                               WindowActions window)
    : m_queue(queue), m_processor(processor), m_timer(timer1), m_window(std::move(window)),
      m_gate([this] { m_timer.stop(); },
             [this] {
                 // A pass running now decides for itself at its end whether Timer1 restarts, so a
                 // SHUTDOWN or a forward can keep it off.
                 if (!m_inPass)
                     m_timer.start();
             }) {
    m_timer.setInterval(kIntervalMs);
    m_timer.setFiredCallback([this] { runPass(); });
}

void ProcessingLoop::start() {
    m_timer.setInterval(kIntervalMs);
    if (m_gate.isOpen())
        m_timer.start();
}

void ProcessingLoop::runPass() {
    if (!m_gate.isOpen())
        return;
    m_timer.stop();
    m_inPass = true;
    // Done by default, so a pass that throws still switches Timer1 back on.
    PassEnd end = PassEnd::Done;
    // A pass that fails half way must not stop the loop for good: the failing entry is tried again
    // (or has been held) at the next pass.
    try {
        end = pass();
    } catch (const std::exception& failure) {
        CallIfSet(m_listeners.status, failure.what());
    }
    m_inPass = false;
    CallIfSet(m_listeners.busy, false);
    if (end == PassEnd::Done && m_gate.isOpen())
        m_timer.start();
}

bool ProcessingLoop::runWaitingCommandFile(PassEnd& end) {
    const std::vector<std::string> commands = m_queue.commandFiles();
    if (commands.empty())
        return false;
    if (RunCommandFile(commands.front(), m_queue, m_window) == CommandFileEnd::Shutdown)
        end = PassEnd::Suspended;
    return true;
}

ProcessingLoop::PassEnd ProcessingLoop::pass() {
    // Both lists are read before any command file runs; the counts shown are those of this moment.
    const std::vector<std::string> held = m_queue.heldReports();
    const std::vector<std::string> released = m_queue.releasedReports();
    PassEnd end = PassEnd::Done;
    if (runWaitingCommandFile(end))
        return end;
    // Turns the poll timer back on when an earlier pass left it off, for example after
    // processReleased ended early at a forward.
    if (CallIfSet(m_poller.pollingOn) && !CallIfSet(m_poller.pollTimerOn))
        CallIfSet(m_poller.setPollTimer, true);
    CallIfSet(m_listeners.counts, held.size(), released.size());
    if (!released.empty() && m_queue.QueueOpen())
        if (const auto early = processReleased(released))
            return *early;
    CallIfSet(m_listeners.status, Message(96));
    // Only the first pass that finds polling on asks for an immediate poll; later polls follow the
    // poll timer.
    if (CallIfSet(m_poller.pollingOn) && !m_firstPollDone) {
        m_firstPollDone = true;
        CallIfSet(m_poller.setPollTimer, true);
        CallIfSet(m_poller.pollNow);
    }
    return PassEnd::Done;
}

std::optional<ProcessingLoop::PassEnd>
ProcessingLoop::processReleased(const std::vector<std::string>& released) {
    CallIfSet(m_listeners.status, Message(95));
    // The poller stays quiet while reports are taken, and is switched on again below or by a later
    // pass.
    CallIfSet(m_poller.setPollTimer, false);
    CallIfSet(m_listeners.busy, true);
    // The list is not read again during the pass; an entry renamed meanwhile is skipped.
    for (const std::string& name : released) {
        PassEnd end = PassEnd::Done;
        // A command file that appears between two reports runs before the next report.
        if (runWaitingCommandFile(end))
            return end;
        // The rest waits for a pass after the forward; the sender holds the gate until it ends.
        if (m_processor.disposeOfReleased(name) == ReportOutcome::Forwarded)
            return PassEnd::Done;
    }
    if (CallIfSet(m_poller.pollingOn)) {
        CallIfSet(m_poller.setPollTimer, true);
        CallIfSet(m_poller.pollNow);
    }
    // The working copy is removed only after every entry was taken; an early return leaves it in
    // place.
    m_queue.remove(kWorkingCopyName);
    return std::nullopt;
}

} // namespace tyx
