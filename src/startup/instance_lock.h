#pragma once

#include "common/safe_file.h"

#include <string>

namespace tyx {

// Name of the lock file inside the temporary directory.
inline constexpr const char* kInstanceLockName = "tyx.lock";

// Marks this process as a running instance of the program for as long as the object lives: a shared
// POSIX record lock on the lock file. Record locks of one process never conflict with each other, so
// the test for other instances sees exactly the other processes.
class InstanceLock {
public:
    explicit InstanceLock(const std::string& tempDirectory);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the lock too.
    bool otherInstanceRuns() const;

private:
    UniqueFd m_fd;
};

} // namespace tyx
