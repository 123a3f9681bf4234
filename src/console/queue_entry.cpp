#include "console/queue_entry.h"

#include "common/safe_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {

namespace {

// Copies the rest of from into to; false on any failure of either.
bool CopyAll(int from, int to) {
    char block[1 << 16];
    for (;;) {
        const long long got = ReadUpTo(from, block, sizeof block);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, std::string_view(block, static_cast<std::size_t>(got))))
            return false;
    }
}

} // namespace

TakenEntry TakeQueueEntry(const std::string& path, const std::string& copy) {
    // O_NONBLOCK: a FIFO planted under the name is refused instead of waiting for a writer.
    const UniqueFd entry(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!entry)
        return {errno == ENOENT ? ReadRefusal::Missing : ReadRefusal::NotRegular, false};
    struct stat status {};
    if (::fstat(entry.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return {ReadRefusal::NotRegular, false};
    if (status.st_size > kMaxReportFileBytes)
        return {ReadRefusal::TooLarge, false};
    UniqueFd target = CreateNewFile(copy, kPrivateFileMode, false);
    const bool written = target && CopyAll(entry.get(), target.get());
    // A failed close can be the disk's last word on what was written.
    const bool closed = target && ::close(target.release()) == 0;
    return {ReadRefusal::None, written && closed};
}

} // namespace tyx
