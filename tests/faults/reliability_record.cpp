/*
 * Keeps the reliability table at one row per id. Under an exclusive flock on a sibling ".lock"
 * file, it copies every line not starting with "| id |", appends the new row and writes the whole
 * table back; the lock is held until the function returns.
 */
#include "faults/reliability_record.h"

#include "common/files.h"
#include "common/line_reader.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tyx::test {

namespace {

// Cases run as separate processes under CTest: one writer at a time.
class FileLock {
public:
    explicit FileLock(const std::string& path) : m_fd(::open(path.c_str(), O_CREAT | O_RDWR, 0644)) {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    // Closing the descriptor releases the flock taken in the constructor.
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

} // namespace

void RecordReliability(const std::string& id, const std::string& faultCase, const std::string& outcome,
                       double seconds) {
    const std::string path = TYX_RELIABILITY_FILE;
    const FileLock lock(path + ".lock");
    const std::string prefix = "| " + id + " |";
    std::string table;
    {
        LineReader reader(path);
        std::string line;
        // rfind at 0 is a starts-with test: id "5a" drops "| 5a | …" but keeps "| 5ab | …".
        while (reader.next(line))
            if (line.rfind(prefix, 0) != 0)
                table += line + "\n";
    }
    char time[32];
    // One decimal, so 12.34 seconds is written as "12.3".
    std::snprintf(time, sizeof time, "%.1f", seconds);
    table += prefix + " " + faultCase + " | " + outcome + " | " + time + " |\n";
    WriteFileBytes(path, table);
}

} // namespace tyx::test
