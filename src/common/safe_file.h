#pragma once

#include <cstdio>
#include <optional>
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

// Opens path never through a link, when it is a regular file of this user with no other name: neither a
// link planted under the name sends reads or writes into another file, nor a file someone else made
// there first is taken for this program's own. AppendCreating makes a missing file with mode. On failure
// errno holds the reason (EPERM for a file that is not this user's sole regular file).
enum class OwnFileAccess { Read, AppendCreating };
UniqueFd OpenOwnSoleFile(const std::string& path, OwnFileAccess access, mode_t mode);
// Opens path for reading never through a link, when it is a regular file with no other name, so that a
// hard link to a file elsewhere is not read as if it were this name's own. A FIFO never makes the open
// wait. errno is ENOENT when nothing has that name.
UniqueFd OpenSoleRegularFile(const std::string& path);
// Creates a new private file from pattern, whose last six characters are "XXXXXX" and become the name's
// own; pattern then holds the path made.
UniqueFd CreateTemporaryFile(std::string& pattern);
// The size of the open file, or nothing when it cannot be told.
std::optional<long long> FileSize(int fd);
// Moves the file offset of fd to offset bytes from the start; false on failure.
bool SeekTo(int fd, long long offset);
// Writes bytes at offset without moving the file offset; false unless all were written.
bool WriteAt(int fd, std::string_view bytes, long long offset);
// Closes fd and tells whether that succeeded: a failed close can be the disk's last word on what was
// written.
bool CloseChecked(UniqueFd fd);
// Writes all of bytes to fd, going on after a signal interrupts a write; false on any failure.
bool WriteAll(int fd, std::string_view bytes);
// One read of at most size bytes from fd, repeated when a signal interrupts it: the count read, 0 at the
// end, -1 on a read error.
long long ReadSome(int fd, char* buffer, std::size_t size);
// Reads from fd until size bytes are in buffer or the file ends: the count read, 0 at the end, -1 on a
// read error.
long long ReadUpTo(int fd, char* buffer, std::size_t size);

} // namespace tyx
