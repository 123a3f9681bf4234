/*
 * Takes an exclusive lock on the queue folder's lock file when constructed, and when it succeeds
 * writes this process's id into it. When the lock cannot be taken, it builds the refusal text,
 * adding the holder's id read from the file if another process holds the lock.
 */
#include "queue/queue_lock.h"

#include "common/file_lock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/process_id.h"

#include <algorithm>
#include <string_view>

namespace tyx {

namespace {

// Room for a process id and its line end.
constexpr std::size_t kProcessIdBytes = 32;

} // namespace

QueueLock::QueueLock(const std::string& queueFolder) {
    const std::string path = JoinPath(queueFolder, kQueueLockName);
    m_fd = OpenLockFile(path);
    if (!m_fd) {
        m_refusal = Message(Msg::LockOfQueueFolderCannot) + " " + path;
        return;
    }
    if (const LockAttempt attempt = TryLockExclusively(m_fd.get()); attempt != LockAttempt::Locked) {
        const bool otherConsole = attempt == LockAttempt::HeldElsewhere;
        m_refusal =
            Message(otherConsole ? Msg::AnotherPrintServerConsoleAlready : Msg::LockOfQueueFolderCannot) +
            " " + (otherConsole ? queueFolder : path);
        // At most kProcessIdBytes are read and only leading digits kept: "4711\n" gives "4711"; an
        // empty file, a read error or a leading non-digit leaves the id out.
        std::string processId(kProcessIdBytes, '\0');
        const long long count = otherConsole ? ReadUpTo(m_fd.get(), processId.data(), processId.size()) : 0;
        // The file holds the number and a line end.
        processId.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        processId.resize(std::min(processId.size(), processId.find_first_not_of("0123456789")));
        if (!processId.empty())
            m_refusal += " (" + Message(Msg::ItsProcessIdIs) + " " + processId + ")";
        // On refusal the descriptor is closed, so this object holds nothing.
        m_fd = UniqueFd();
        return;
    }
    m_held = true;
    // The id is written only once the lock is held; a failed write is ignored.
    RewriteContent(m_fd.get(), std::to_string(ProcessId()) + "\n");
}

} // namespace tyx
