#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tyx {

// Mode of files only this user may read: work files, queue files, anything a report brought.
inline constexpr mode_t kPrivateFileMode = 0600;
// Mode of documents the user saves where they chose; the umask decides as for any program.
inline constexpr mode_t kSharedFileMode = 0666;

// The largest file read or written on behalf of a report (an include, a picture, a template, a merged
// or expanded report): far above any real report, and small enough that a hostile one cannot fill a
// disk or memory.
inline constexpr long long kMaxReportFileBytes = 1LL << 30;

// A file descriptor that is closed when it goes out of scope.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    explicit operator bool() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    // Gives up ownership: the caller closes the descriptor.
    int release();

private:
    int m_fd = -1;
};

// Opens path for reading and writing, creating it when missing, as a file to lock: never through a link
// planted under the name, and only when it is a regular file.
UniqueFd OpenLockFile(const std::string& path);

// The open file as a stdio stream of the given fopen mode, which then owns it; nullptr when fd is not open.
std::FILE* AsStream(UniqueFd fd, const char* mode);

// Opens path for reading when it is a regular file. A FIFO, device, socket or folder is refused at once:
// the open never waits for a writer, and nothing is read from it.
UniqueFd OpenRegularFile(const std::string& path);
// The same as a stdio stream ("rb"), or nullptr.
std::FILE* OpenRegularFileStream(const std::string& path);

// Creates path as a new, empty file for writing. Whatever had that name before (a file, or a link
// planted to point elsewhere) is removed first, and the file is made with O_EXCL | O_NOFOLLOW, so a link
// is never followed and a name that reappears in between is an error, not a file written through.
// exclusive: fail when the name exists instead of removing it.
UniqueFd CreateNewFile(const std::string& path, mode_t mode = kPrivateFileMode, bool exclusive = false);
// The same as a stdio stream ("wb"), or nullptr.
std::FILE* CreateNewFileStream(const std::string& path, mode_t mode = kPrivateFileMode,
                               bool exclusive = false);

// Writes all of bytes to fd, going on after a signal interrupts a write; false on any failure.
bool WriteAll(int fd, std::string_view bytes);
// Reads from fd until size bytes are in buffer or the file ends: the count read, 0 at the end, -1 on a
// read error.
long long ReadUpTo(int fd, char* buffer, std::size_t size);

} // namespace tyx
