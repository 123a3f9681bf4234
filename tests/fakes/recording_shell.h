#pragma once

#include "common/shell.h"

#include <string>
#include <vector>

namespace tyx::test {

// Records every target it is asked to open.
class RecordingShell : public Shell {
public:
    void openTarget(const std::string& target) override { opened.push_back(target); }

    std::vector<std::string> opened;
};

} // namespace tyx::test
