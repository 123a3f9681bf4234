#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tyx {

// The id the system gave a started program.
using ProcessId = long long;

// Starts other programs, such as a viewer for a report handed over by the print server.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;

    // Starts program with the arguments as they are (no shell splits or interprets them) and does not
    // wait for it; its process id, or nothing when it cannot be started.
    virtual std::optional<ProcessId> startDetached(const std::string& program,
                                                   const std::vector<std::string>& arguments) = 0;
    // True while the program started as id still runs.
    virtual bool isRunning(ProcessId id) const = 0;
};

} // namespace tyx
