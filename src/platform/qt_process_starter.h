#pragma once

#include "common/process_starter.h"

namespace tyx {

// Starts programs with QProcess, detached from the console: they outlive it.
class QtProcessStarter final : public ProcessStarter {
public:
    std::optional<ProcessId> startDetached(const std::string& program,
                                           const std::vector<std::string>& arguments) override;
    bool isRunning(ProcessId id) const override;
};

} // namespace tyx
