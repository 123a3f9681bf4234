#pragma once

#include <optional>
#include <string>

namespace tyx {

// The job number in lp's answer "request id is Office-12 (1 file(s))", or nothing.
std::optional<int> JobIdOfLpAnswer(const std::string& answer);

// Why a job that CUPS took will not print, or nothing when it will: pending, held, printing, stopped
// with its printer (it prints once the printer is started) or completed. A job that was cancelled,
// aborted, or is no longer known (deleted with its printer) will not.
std::optional<std::string> WhyJobWillNotPrint(int jobId);

} // namespace tyx
