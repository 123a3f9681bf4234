#include "queue/job_log.h"

#include "common/files.h"
#include "common/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace tyx {

namespace {

// Readable by whoever may enter the queue folder, so host applications can follow what became of the
// reports they dropped there; the folder's own mode decides who that is. The log holds only names,
// printers and reasons, no report content.
constexpr mode_t kJobLogMode = 0644;

// Room beyond rotateBytes when the log is read back: a file passes that size by one line at most.
constexpr std::size_t kMaxLineBytes = 4096;

// The log is this user's sole regular file: neither a link planted in the queue folder sends it into
// another file, nor a file that a host made there first lets it forge lines.
UniqueFd OpenLogFile(const std::string& path, OwnFileAccess access) {
    return OpenOwnSoleFile(path, access, kJobLogMode);
}

bool Fail(std::string* failure, const std::string& path) {
    if (failure)
        *failure = path + ": " + std::strerror(errno);
    return false;
}

// The log is read from its end in blocks of this many bytes: a view that shows the latest records
// reads little more than those.
constexpr std::size_t kReadBlockBytes = 16 * 1024;

// Hands the whole lines of the last maxBytes of path to take, newest first, until take returns false.
// A line cut by that limit and a last line still being written (no line end yet) are not handed.
void EachLineFromTheEnd(const std::string& path, std::uintmax_t maxBytes,
                        const std::function<bool(std::string_view line)>& take) {
    const UniqueFd fd = OpenLogFile(path, OwnFileAccess::Read);
    const std::optional<long long> fileSize = fd ? FileSize(fd.get()) : std::nullopt;
    if (!fileSize)
        return;
    const auto size = static_cast<std::uintmax_t>(*fileSize);
    const std::uintmax_t start = size > maxBytes ? size - maxBytes : 0;
    std::uintmax_t position = size;
    // The bytes read and not handed yet: whole lines, the first of which may still lack its beginning.
    std::string pending;
    bool lineEndSeen = false;
    while (position > start) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uintmax_t>(kReadBlockBytes, position - start));
        position -= length;
        std::string block(length, '\0');
        if (!SeekTo(fd.get(), static_cast<long long>(position)) ||
            ReadUpTo(fd.get(), block.data(), block.size()) != static_cast<long long>(length))
            return;
        pending.insert(0, block);
        if (!lineEndSeen) {
            const std::size_t end = pending.rfind('\n');
            pending.resize(end == std::string::npos ? 0 : end + 1);
            lineEndSeen = end != std::string::npos;
        }
        // Every line but the first has its beginning: the line end before it.
        for (std::size_t before;
             pending.size() > 1 && (before = pending.rfind('\n', pending.size() - 2)) != std::string::npos;) {
            if (!take(std::string_view(pending).substr(before + 1, pending.size() - before - 2)))
                return;
            pending.resize(before + 1);
        }
    }
    // The first line begins the file only when the reading reached its beginning.
    if (start == 0 && !pending.empty())
        take(std::string_view(pending).substr(0, pending.size() - 1));
}

} // namespace

JobLog::JobLog(std::string folder, std::uintmax_t rotateBytes)
    : m_folder(std::move(folder)), m_rotateBytes(rotateBytes) {}

void JobLog::setFolder(std::string folder) {
    m_folder = std::move(folder);
}

std::string JobLog::path(const char* name) const {
    return JoinPath(m_folder, name);
}

bool JobLog::append(const JobRecord& record, std::string* failure) {
    const std::string current = path(kFileName);
    const std::string line = FormatJobLine(record) + "\n";
    UniqueFd fd = OpenLogFile(current, OwnFileAccess::AppendCreating);
    const std::optional<long long> fileSize = fd ? FileSize(fd.get()) : std::nullopt;
    if (!fileSize)
        return Fail(failure, current);
    const auto size = static_cast<std::uintmax_t>(*fileSize);
    if (size > 0 && size + line.size() > m_rotateBytes) {
        // rename replaces a link planted under the older name; it never writes through it.
        if (std::rename(current.c_str(), path(kPreviousFileName).c_str()) != 0)
            return Fail(failure, current);
        fd = OpenLogFile(current, OwnFileAccess::AppendCreating);
        if (!fd)
            return Fail(failure, current);
    }
    if (!WriteAll(fd.get(), line))
        return Fail(failure, current);
    return true;
}

std::vector<JobRecord> JobLog::newest(std::size_t count, const RecordFilter& keep) const {
    // A file holds at most rotateBytes, unless one line alone is longer.
    const std::uintmax_t readBytes = std::max(m_rotateBytes, m_rotateBytes + kMaxLineBytes);
    std::vector<JobRecord> records;
    for (const char* name : {kFileName, kPreviousFileName}) {
        if (records.size() >= count)
            break;
        EachLineFromTheEnd(path(name), readBytes, [&](std::string_view line) {
            if (auto record = ParseJobLine(line); record && (!keep || keep(*record)))
                records.push_back(std::move(*record));
            return records.size() < count;
        });
    }
    return records;
}

} // namespace tyx
