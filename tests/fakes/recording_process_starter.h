#pragma once

#include "console/process_starter.h"

#include <string>
#include <vector>

namespace tyx::test {

// Records the programs it is asked to start; refuses them all when failing is set.
class RecordingProcessStarter : public ProcessStarter {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
    };

    bool startDetached(const std::string& program, const std::vector<std::string>& arguments) override {
        if (failing)
            return false;
        started.push_back({program, arguments});
        return true;
    }

    bool failing = false;
    std::vector<Started> started;
};

} // namespace tyx::test
