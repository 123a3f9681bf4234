#pragma once

#include "common/shell.h"

namespace tyx {

// Opens documents and addresses with the desktop's registered programs (xdg-open behind Qt), and
// otherwise starts the target as a program with its arguments, without a command interpreter.
class DesktopShell : public Shell {
public:
    void openTarget(const std::string& target) override;
};

} // namespace tyx
