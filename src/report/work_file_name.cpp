#include "report/work_file_name.h"

#include "common/clock.h"
#include "common/files.h"
#include "common/safe_file.h"
#include "common/text.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tyx {

namespace {

constexpr int kAttempts = 1000;

std::atomic<unsigned long> g_namesMade{0};

} // namespace

std::string CreateExpandedCopyName(const std::string& folder, const Clock& clock) {
    return CreateWorkFileName(folder, clock, ".$$1");
}

std::string CreateWorkFileName(const std::string& folder, const Clock& clock, const std::string& extension) {
    const LocalTime time = clock.now();
    const std::string stem = ToText(time.hour) + ToText(time.minute) + ToText(time.second) + "-" +
                             ToText(static_cast<long long>(::getpid())) + "-";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string path =
            JoinPath(folder, stem + ToText(static_cast<long long>(++g_namesMade)) + extension);
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace tyx
