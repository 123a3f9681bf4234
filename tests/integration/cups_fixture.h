#pragma once

#include "fakes/test_support.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tyx::test {

// A real CUPS print queue whose jobs land, exactly as submitted, as files in a folder: a raw queue on
// the project's own backend. The constructor starts cupsd when it is not running, installs the backend
// and adds the queue; the destructor removes them and stops the cupsd it started. Needs root.
// Adding a CUPS queue needs root; tests that print through one are skipped otherwise, saying why.
bool MayAddCupsQueue();
inline constexpr const char* kCupsQueueNeedsRoot = "printing through a real CUPS queue needs root: the test "
                                                   "starts cupsd, installs a backend and adds a queue";

class CupsQueue {
public:
    static constexpr const char* kName = "tyx-test";

    CupsQueue();
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    // Why the queue could not be set up; empty when it is ready.
    const std::string& problem() const { return m_problem; }
    // Waits, up to timeout, until count jobs have arrived since the last call and returns their files
    // in the order they arrived (fewer when the time ran out).
    std::vector<std::string> waitForJobs(std::size_t count, std::chrono::milliseconds timeout);
    // The jobs that arrived since the last waitForJobs, without waiting.
    std::vector<std::string> arrivedJobs() const;

    // True when cupsd was started here, so that it may be stopped and started again.
    bool schedulerStartedHere() const { return m_cupsd > 0; }
    void stopScheduler();
    // Starts cupsd and waits until it answers; false when it does not.
    bool startScheduler();

private:
    TemporaryFolder m_jobs;
    std::vector<std::string> m_seen;
    pid_t m_cupsd = -1;
    bool m_backendInstalled = false;
    bool m_queueAdded = false;
    std::string m_problem;
};

} // namespace tyx::test
