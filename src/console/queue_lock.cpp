/*
 * Takes an exclusive, non-blocking flock on the lock file in the queue folder, so that one console
 * serves a folder, and then writes its own process id into the file. When the lock cannot be had,
 * m_refusal holds a status text naming the folder or the lock path. When another console holds the
 * lock, the text also gives the process id read from the file.
 */
#include "console/queue_lock.h"

#include "common/files.h"
#include "common/language.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace tyx {

namespace {

constexpr int kOtherConsoleMessage = 380;
constexpr int kProcessIdMessage = 381;
constexpr int kNoLockMessage = 382;
// Room for a process id and its line end.
constexpr std::size_t kProcessIdBytes = 32;

} // namespace

QueueLock::QueueLock(const std::string& queueFolder) {
    const std::string path = JoinPath(queueFolder, kQueueLockName);
    m_fd = OpenLockFile(path);
    if (!m_fd) {
        m_refusal = Message(kNoLockMessage) + " " + path;
        return;
    }
    if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const bool otherConsole = errno == EWOULDBLOCK;
        m_refusal = Message(otherConsole ? kOtherConsoleMessage : kNoLockMessage) + " " +
                    (otherConsole ? queueFolder : path);
        std::string processId(kProcessIdBytes, '\0');
        const long long count = otherConsole ? ReadUpTo(m_fd.get(), processId.data(), processId.size()) : 0;
        // The file holds the number and a line end.
        processId.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        // Keeps the leading digits only: "1234\n" gives "1234"; when every byte is a digit, npos
        // makes min keep the whole.
        processId.resize(std::min(processId.size(), processId.find_first_not_of("0123456789")));
        if (!processId.empty())
            m_refusal += " (" + Message(kProcessIdMessage) + " " + processId + ")";
        m_fd = UniqueFd();
        return;
    }
    m_held = true;
    // Truncating first stops a shorter id from leaving digits of an older, longer one behind.
    if (::ftruncate(m_fd.get(), 0) == 0)
        WriteAll(m_fd.get(), std::to_string(::getpid()) + "\n");
}

} // namespace tyx
