/*
 * Makes unique work file names from a stem of the time and the process id plus a process-wide
 * count, trying each name until a new file is created.
 */
#include "report/work_file_name.h"

#include "common/clock.h"
#include "common/files.h"
#include "common/process_id.h"
#include "common/safe_file.h"
#include "common/text.h"

#include <atomic>
#include <cerrno>

namespace tyx {

namespace {

constexpr int kAttempts = 1000;

// It is atomic, so callers on different threads never take the same count.
std::atomic<unsigned long> g_namesMade{0};

} // namespace

std::string CreateExpandedCopyName(const std::string& folder, const Clock& clock) {
    return CreateWorkFileName(folder, clock, ".$$1");
}

std::string CreateWorkFileName(const std::string& folder, const Clock& clock, const std::string& extension) {
    const LocalTime time = clock.now();
    const std::string stem =
        ToText(time.hour) + ToText(time.minute) + ToText(time.second) + "-" + ToText(ProcessId()) + "-";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string path =
            JoinPath(folder, stem + ToText(static_cast<long long>(++g_namesMade)) + extension);
        if (CreateNewFile(path, kPrivateFileMode, true))
            return path;
        // Only a name that is already taken (EEXIST) leads to another count; any other failure
        // returns "" at once.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace tyx
