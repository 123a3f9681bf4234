#pragma once

#include "queue/job_record.h"

#include <array>
#include <string>

namespace tyx {

// Every result a job log line can have, in the order the window and the web pages offer them.
inline constexpr std::array<JobResult, 8> kJobResults = {
    JobResult::Printed, JobResult::Held,    JobResult::Forwarded, JobResult::Deleted,
    JobResult::Viewed,  JobResult::NotSent, JobResult::Released,  JobResult::Command};

// Which job log lines the window, a web page or /api/jobs shows; an empty field lets every line through.
struct JobFilter {
    std::string result; // a result word ("held")
    std::string name;   // part of the report's name, any case, blanks around it aside
    std::string day;    // "YYYY-MM-DD"
    std::string since;  // "YYYY-MM-DD[ HH:MM:SS]": that time or later
    // True when record is one of the lines shown.
    bool matches(const JobRecord& record) const;
};

} // namespace tyx
