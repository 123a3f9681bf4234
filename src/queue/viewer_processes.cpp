/*
 * Keeps the ids of the viewers it started and drops each one the process starter no longer sees
 * running, so roomFor counts only live viewers against the maximum.
 */
#include "queue/viewer_processes.h"

#include "common/settings.h"

#include <vector>

namespace tyx {

namespace {

constexpr int kHighestMaximum = 100;

} // namespace

int ViewerProcesses::maximum(const Settings& settings) {
    return WholeNumberSetting(settings.get("OPEN_VIEW_MAX"), kDefaultMaximum, 0, kHighestMaximum);
}

bool ViewerProcesses::roomFor(int maximum) {
    std::erase_if(m_started, [this](ProcessId id) { return !m_processes.isRunning(id); });
    return static_cast<int>(m_started.size()) < maximum;
}

bool ViewerProcesses::start(const std::string& program, const std::string& report) {
    const auto id = m_processes.startDetached(program, {report});
    // A viewer that could not be started takes no room.
    if (id)
        m_started.push_back(*id);
    return id.has_value();
}

} // namespace tyx
