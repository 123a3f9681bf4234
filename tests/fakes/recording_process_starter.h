#pragma once

#include "common/process_starter.h"

#include <string>
#include <vector>

namespace tyx::test {

// Records the programs it is asked to start; refuses them all when failing is set. A started program
// runs until the test sets its running to false; its process id is its place in started, from 1.
class RecordingProcessStarter : public ProcessStarter {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        bool running = true;
    };

    std::optional<ProcessId> startDetached(const std::string& program,
                                           const std::vector<std::string>& arguments) override {
        if (failing)
            return std::nullopt;
        started.push_back({program, arguments});
        return static_cast<ProcessId>(started.size());
    }
    bool isRunning(ProcessId id) const override {
        return id >= 1 && id <= static_cast<ProcessId>(started.size()) &&
               started[static_cast<std::size_t>(id - 1)].running;
    }

    bool failing = false;
    std::vector<Started> started;
};

} // namespace tyx::test
