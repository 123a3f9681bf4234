/*
 * Lets the event loop's thread receive SIGTERM and SIGINT. Both are blocked in the threads, then
 * read through a nonblocking signalfd that a QSocketNotifier watches. Each signal read becomes one
 * call of the stored callback.
 */
#include "platform/termination_signals.h"

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tyx {

namespace {

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void HoldTerminationSignals() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseTerminationSignals() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(const char*)> received)
    : m_received(std::move(received)) {
    const sigset_t set = TerminationSet();
    // A signalfd only receives blocked signals, so HoldTerminationSignals must come first. CLOEXEC
    // keeps the descriptor out of programs started later.
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0) {
        // Without the descriptor the signals keep their default action: the program ends at once.
        ReleaseTerminationSignals();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals() {
    // The notifier goes first, so it never watches a closed descriptor.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void TerminationSignals::readSignal() {
    signalfd_siginfo info{};
    // Every whole record waiting is read, and the nonblocking read ends the loop with -1 once none
    // is left. Any signal number other than SIGINT is named SIGTERM.
    while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        if (m_received)
            m_received(info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM");
}

} // namespace tyx
