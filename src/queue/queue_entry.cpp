#include "queue/queue_entry.h"

#include "common/safe_file.h"

#include <cerrno>
#include <string_view>
#include <utility>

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
    // A FIFO, a link or a second name planted under the entry's name is refused without waiting.
    const UniqueFd entry = OpenSoleRegularFile(path);
    if (!entry)
        return {errno == ENOENT ? ReadRefusal::Missing : ReadRefusal::NotRegular, false};
    const std::optional<long long> size = FileSize(entry.get());
    if (!size)
        return {ReadRefusal::NotRegular, false};
    if (*size > kMaxReportFileBytes)
        return {ReadRefusal::TooLarge, false};
    UniqueFd target = CreateNewFile(copy, kPrivateFileMode, false);
    const bool written = target && CopyAll(entry.get(), target.get());
    const bool closed = CloseChecked(std::move(target));
    return {ReadRefusal::None, written && closed};
}

} // namespace tyx
