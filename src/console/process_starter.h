#pragma once

#include <string>
#include <vector>

namespace tyx {

// Starts other programs, such as a viewer for a report handed over by the print server.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;

    // Starts program with the arguments as they are (no shell splits or interprets them) and does not
    // wait for it; false when it cannot be started.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

} // namespace tyx
