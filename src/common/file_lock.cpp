/*
 * Wraps flock for one exclusive, non-waiting lock per open file, and rewrites a locked file in
 * place so its lock survives.
 */
#include "common/file_lock.h"

#include "common/safe_file.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace tyx {

LockAttempt TryLockExclusively(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return LockAttempt::Locked;
    // Only EWOULDBLOCK means another holder; any other error is Failed.
    return errno == EWOULDBLOCK ? LockAttempt::HeldElsewhere : LockAttempt::Failed;
}

bool RewriteContent(int fd, std::string_view bytes) {
    return ::ftruncate(fd, 0) == 0 && WriteAll(fd, bytes);
}

} // namespace tyx
