/*
 * Wraps descriptors in UniqueFd, which closes them when dropped. Opens files so that each check
 * applies to the object actually opened: the openers fstat the descriptor after open and drop it
 * unless it is a regular file. Writers never follow links, and they replace a name by unlinking it
 * before an exclusive create. The read and write helpers retry after EINTR and report partial
 * results through their return values.
 */
#include "common/safe_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {

UniqueFd::~UniqueFd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The self-assignment test keeps the descriptor from being closed and then taken over as
        // if it were still open.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

std::FILE* AsStream(UniqueFd fd, const char* mode) {
    if (!fd)
        return nullptr;
    // On success the stream owns the descriptor; on failure fd's destructor closes it.
    std::FILE* stream = ::fdopen(fd.get(), mode);
    if (stream)
        fd.release();
    return stream;
}

UniqueFd OpenRegularFile(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is cleared again once the file
    // is known to be regular, where it has no effect anyway.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return fd;
}

UniqueFd OpenLockFile(const std::string& path) {
    // O_NOFOLLOW makes the open fail on a link planted under the name; O_CREAT makes a missing
    // file with mode 0600.
    UniqueFd fd(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateFileMode));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return fd;
}

namespace {

// Opens path with flags, never through a link, when it is a regular file with no other name and, when
// ownOnly, this user's; otherwise errno EPERM (or the open's own reason).
UniqueFd OpenSole(const std::string& path, int flags, mode_t mode, bool ownOnly) {
    UniqueFd fd(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0)
        return {};
    // The fstat examines what was opened, not the name. A link count above 1 refuses a hard link
    // to a file elsewhere; ownership is tested only when ownOnly is set.
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1 || (ownOnly && status.st_uid != ::geteuid())) {
        errno = EPERM;
        return {};
    }
    return fd;
}

} // namespace

UniqueFd OpenOwnSoleFile(const std::string& path, OwnFileAccess access, mode_t mode) {
    // The mode takes effect only when AppendCreating creates the file.
    const int flags = access == OwnFileAccess::Read ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT;
    return OpenSole(path, flags, mode, true);
}

UniqueFd OpenSoleRegularFile(const std::string& path) {
    return OpenSole(path, O_RDONLY, 0, false);
}

UniqueFd CreateTemporaryFile(std::string& pattern) {
    // mkostemp rewrites the XXXXXX of pattern in place; on failure its -1 becomes an empty
    // UniqueFd.
    return UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
}

std::optional<long long> FileSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return static_cast<long long>(status.st_size);
}

bool SeekTo(int fd, long long offset) {
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool WriteAt(int fd, std::string_view bytes, long long offset) {
    // A partial write counts as a failure.
    return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(bytes.size());
}

bool CloseChecked(UniqueFd fd) {
    return fd && ::close(fd.release()) == 0;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
    return AsStream(OpenRegularFile(path), "rb");
}

UniqueFd CreateNewFile(const std::string& path, mode_t mode, bool exclusive) {
    // unlink removes a link itself, never its target, and ENOENT just means nothing was there.
    // O_EXCL then fails with EEXIST if the name reappears in between.
    if (!exclusive && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        return {};
    return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

std::FILE* CreateNewFileStream(const std::string& path, mode_t mode, bool exclusive) {
    return AsStream(CreateNewFile(path, mode, exclusive), "wb");
}

bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, so the loop cannot spin without progress; empty
        // bytes never call write at all.
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return static_cast<long long>(got);
}

long long ReadUpTo(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        // An error after some bytes were read returns -1 and drops the count; reaching the end of
        // the file returns the count so far.
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

} // namespace tyx
