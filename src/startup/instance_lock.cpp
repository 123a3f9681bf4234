#include "startup/instance_lock.h"

#include "common/files.h"

#include <fcntl.h>
#include <unistd.h>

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

InstanceLock::InstanceLock(const std::string& tempDirectory) {
    m_fd = ::open(JoinPath(tempDirectory, kInstanceLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        struct flock lock = WholeFile(F_RDLCK);
        ::fcntl(m_fd, F_SETLK, &lock);
    }
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceLock::otherInstanceRuns() const {
    if (m_fd < 0)
        return false;
    // F_GETLK reports a lock that would block a writer; this process's own lock never does.
    struct flock probe = WholeFile(F_WRLCK);
    if (::fcntl(m_fd, F_GETLK, &probe) != 0)
        return false;
    return probe.l_type != F_UNLCK;
}

} // namespace tyx
