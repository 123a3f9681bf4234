#pragma once

#include "common/safe_file.h"

#include <string>

namespace tyx {

// The hidden file in the queue folder that one console locks while it works on the folder. Its name
// ends in no report extension, so no list shows it.
inline constexpr const char* kQueueLockName = ".tyx-queue.lock";

// Keeps every other console off a queue folder for as long as it lives, whichever user or temporary
// folder it runs with: two consoles on one folder would print each report twice. The lock is an flock
// on kQueueLockName, which the kernel lets go when the process ends, even by a kill; the file holds the
// holder's process id for the message of a console that is refused.
class QueueLock {
public:
    explicit QueueLock(const std::string& queueFolder);
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

    // True when this process holds the lock.
    bool held() const { return m_held; }
    // Why the lock is not held, for the console's refusal: the folder and the other console's process
    // id, or the lock file that cannot be made.
    std::string refusal() const { return m_refusal; }

private:
    UniqueFd m_fd;
    bool m_held = false;
    std::string m_refusal;
};

} // namespace tyx
