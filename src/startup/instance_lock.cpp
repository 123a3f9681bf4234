#include "startup/instance_lock.h"

#include "common/files.h"
#include "common/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    // Never through a link planted under the name, and never on anything but a regular file.
    m_fd = ::open(JoinPath(tempDirectory, kInstanceLockName).c_str(),
                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateFileMode);
    struct stat status {};
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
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
