/*
 * Sets up a raw CUPS queue named kName whose backend drops each job as a file into m_jobs, and
 * lets tests collect those files. The constructor goes scheduler, then backend, then queue; each
 * step sets m_problem and returns on failure. m_backendInstalled and m_queueAdded record how far
 * it got, so the destructor undoes only those steps. m_seen keeps every file waitForJobs has
 * returned, and arrivedJobs leaves those out. m_cupsd is set only for a cupsd started here.
 */
#include "integration/cups_fixture.h"

#include "fakes/run_program.h"
#include "fakes/wait_until.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace tyx::test {

namespace {

constexpr const char* kBackend = "/usr/lib/cups/backend/tyxfile";
constexpr auto kSchedulerWait = std::chrono::seconds(10);

// lpstat -r answers 0 in both cases; only its words tell.
bool SchedulerRunning() {
    // The match is exact, trailing newline included, so any other answer counts as not running.
    return RunProgram({"lpstat", "-r"}).output == "scheduler is running\n";
}

} // namespace

bool MayAddCupsQueue() {
    return ::geteuid() == 0;
}

CupsQueue::CupsQueue() {
    namespace fs = std::filesystem;
    // When a cupsd already runs, none is started here and m_cupsd stays -1.
    if (!SchedulerRunning() && !startScheduler()) {
        m_problem = "cupsd cannot be started (scripts/setup installs cups and cups-client)";
        return;
    }
    std::error_code error;
    fs::copy_file(DataFile("tyxfile-backend.sh"), kBackend, fs::copy_options::overwrite_existing, error);
    // A backend that only its owner may run is run as root, so it can write into any folder.
    fs::permissions(kBackend, fs::perms::owner_all, error);
    if (error) {
        m_problem = std::string("the backend cannot be installed in ") + kBackend + ": " + error.message();
        return;
    }
    m_backendInstalled = true;
    // For example, a jobs folder of /tmp/abc gives the device URI "tyxfile:/tmp/abc", the folder
    // the backend writes into.
    const std::string uri = std::string("tyxfile:") + m_jobs.path();
    // -E enables the queue and lets it accept jobs, and the raw model passes each job to the
    // backend unchanged.
    if (RunProgram({"lpadmin", "-p", kName, "-E", "-v", uri, "-m", "raw"}).exitCode != 0) {
        m_problem = std::string("lpadmin cannot add the queue ") + kName;
        return;
    }
    m_queueAdded = true;
}

CupsQueue::~CupsQueue() {
    // lpadmin needs a running scheduler, so one is started again if a test left it stopped.
    if (m_queueAdded && (SchedulerRunning() || startScheduler()))
        RunProgram({"lpadmin", "-x", kName});
    if (m_backendInstalled) {
        std::error_code ignored;
        std::filesystem::remove(kBackend, ignored);
    }
    stopScheduler();
}

std::vector<std::string> CupsQueue::arrivedJobs() const {
    std::vector<std::string> jobs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_jobs.path(), error)) {
        const std::string path = entry.path().string();
        // Files still ending in .part are skipped, so a job is listed only under its final name.
        if (entry.path().extension() != ".part" &&
            std::find(m_seen.begin(), m_seen.end(), path) == m_seen.end())
            jobs.push_back(path);
    }
    // job-N: the job numbers of one scheduler grow; shorter names are smaller numbers.
    std::sort(jobs.begin(), jobs.end(), [](const std::string& a, const std::string& b) {
        // For example, job-9 sorts before job-10 because it is shorter; a plain string compare
        // would put job-10 first.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return jobs;
}

std::vector<std::string> CupsQueue::waitForJobs(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<std::string> jobs;
    WaitUntil(
        [&] {
            // The list is rebuilt on each try, so on timeout it holds whatever had arrived by
            // then.
            jobs = arrivedJobs();
            return jobs.size() >= count;
        },
        timeout);
    // Every file returned is marked seen, even when fewer than count arrived.
    m_seen.insert(m_seen.end(), jobs.begin(), jobs.end());
    return jobs;
}

void CupsQueue::stopScheduler() {
    StopProgram(m_cupsd);
    m_cupsd = -1;
}

bool CupsQueue::startScheduler() {
    m_cupsd = StartProgram({"cupsd", "-f"});
    if (m_cupsd > 0 && WaitUntil(SchedulerRunning, kSchedulerWait))
        return true;
    stopScheduler();
    return false;
}

} // namespace tyx::test
