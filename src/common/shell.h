#pragma once

#include <string>

namespace tyx {

// The desktop's way of opening things, for EXEC commands, links and help.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens target with the desktop's registered program (a document or an address); when nothing can
    // open it, starts it as a program with its arguments split at blanks, never through a command
    // interpreter. A failure of that second try is ignored.
    virtual void openTarget(const std::string& target) = 0;
};

} // namespace tyx
