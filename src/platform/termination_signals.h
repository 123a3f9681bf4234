#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tyx {

// Blocks SIGTERM and SIGINT in the calling thread and so in every thread it starts from now on: call it
// first in main, before Qt starts threads of its own, so that no thread but the one that reads them (or
// lets them end the program) gets them.
void HoldTerminationSignals();
// Unblocks them in the calling thread: their default action ends the program, as before the hold.
void ReleaseTerminationSignals();

// Turns SIGTERM and SIGINT, held since the start, into a call on the event loop's thread, so that a
// service manager's stop ends the program as its own Shut down does. They are read from a signalfd.
class TerminationSignals final : public QObject {
public:
    // received gets the signal's name ("SIGTERM").
    explicit TerminationSignals(std::function<void(const char* signal)> received);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void readSignal();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(const char*)> m_received;
};

} // namespace tyx
