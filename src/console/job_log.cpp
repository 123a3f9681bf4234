#include "console/job_log.h"

#include "common/files.h"
#include "common/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The last lines of path (at most maxBytes read from its end), oldest first.
std::vector<std::string> TailLines(const std::string& path, std::uintmax_t maxBytes) {
    const UniqueFd fd = OpenLogFile(path, OwnFileAccess::Read);
    const std::optional<long long> fileSize = fd ? FileSize(fd.get()) : std::nullopt;
    if (!fileSize)
        return {};
    const auto size = static_cast<std::uintmax_t>(*fileSize);
    const std::uintmax_t start = size > maxBytes ? size - maxBytes : 0;
    std::string bytes(size - start, '\0');
    if (!SeekTo(fd.get(), static_cast<long long>(start)))
        return {};
    const long long got = ReadUpTo(fd.get(), bytes.data(), bytes.size());
    if (got < 0)
        return {};
    bytes.resize(static_cast<std::size_t>(got));

    std::vector<std::string> lines;
    std::size_t from = 0;
    if (start > 0) { // the read began inside a line: it starts after the next line end
        const std::size_t end = bytes.find('\n');
        from = end == std::string::npos ? bytes.size() : end + 1;
    }
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos)
            break; // a line still being written
        lines.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    return lines;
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

std::vector<JobRecord> JobLog::newest(std::size_t count) const {
    // A file holds at most rotateBytes, unless one line alone is longer.
    const std::uintmax_t readBytes = std::max(m_rotateBytes, m_rotateBytes + kMaxLineBytes);
    std::vector<JobRecord> records;
    for (const char* name : {kFileName, kPreviousFileName}) {
        const std::vector<std::string> lines = TailLines(path(name), readBytes);
        for (auto line = lines.rbegin(); line != lines.rend() && records.size() < count; ++line)
            if (auto record = ParseJobLine(*line))
                records.push_back(std::move(*record));
    }
    return records;
}

} // namespace tyx
