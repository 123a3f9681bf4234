#include "startup/instance_lock.h"

#include "common/files.h"

#include <fcntl.h>

namespace tyx {

namespace {

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

} // namespace

InstanceLock::InstanceLock(const std::string& tempDirectory)
    : m_fd(OpenLockFile(JoinPath(tempDirectory, kInstanceLockName))) {
    if (m_fd) {
        struct flock lock = WholeFile(F_RDLCK);
        ::fcntl(m_fd.get(), F_SETLK, &lock);
    }
}

bool InstanceLock::otherInstanceRuns() const {
    if (!m_fd)
        return false;
    // F_GETLK reports a lock that would block a writer; this process's own lock never does.
    struct flock probe = WholeFile(F_WRLCK);
    if (::fcntl(m_fd.get(), F_GETLK, &probe) != 0)
        return false;
    return probe.l_type != F_UNLCK;
}

} // namespace tyx
