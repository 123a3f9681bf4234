#pragma once

#include "common/process_starter.h"

#include <string>
#include <vector>

namespace tyx {

class Settings;

// The viewers the console started for OPEN_VIEW reports. Each is a resident program of its own, so only
// OPEN_VIEW_MAX of them run at once: a burst of such reports cannot fill the machine's memory.
class ViewerProcesses {
public:
    static constexpr int kDefaultMaximum = 4;

    explicit ViewerProcesses(ProcessStarter& processes) : m_processes(processes) {}
    ViewerProcesses(const ViewerProcesses&) = delete;
    ViewerProcesses& operator=(const ViewerProcesses&) = delete;

    // OPEN_VIEW_MAX of settings: 0 to 100, default 4 (0: no report is shown, all are held).
    static int maximum(const Settings& settings);
    // True when fewer than maximum of the viewers started still run.
    bool roomFor(int maximum);
    // Starts program as a viewer of report (its full path); false when it cannot be started.
    bool start(const std::string& program, const std::string& report);

private:
    ProcessStarter& m_processes;
    std::vector<ProcessId> m_started; // those not yet seen ended
};

} // namespace tyx
