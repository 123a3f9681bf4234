#pragma once

#include "server/server_control.h"

#include <string>
#include <vector>

namespace tyx {

struct JobFilter;

// The pages of the print server's web interface: HTML made on the server, one small style sheet, no
// script; each refreshes itself every few seconds. Every text from the queue is escaped.
inline constexpr int kPageRefreshSeconds = 5;

std::string StatusPage(const ServerState& state, const std::vector<HeldReport>& held,
                       const std::vector<JobRecord>& latestJobs);
// One page of the job log, newest first; pageNumber counts from 1.
std::string JobsPage(const std::vector<JobRecord>& jobs, const JobFilter& filter, std::size_t pageNumber,
                     bool more);
// One report of the queue: its preamble keys, its first page when withPicture, and its job log lines,
// newest first.
std::string ReportPage(const std::string& name, const Preamble& preamble, const std::vector<JobRecord>& jobs,
                       bool withPicture);
const std::string& StyleSheet();

// The same state for programs: JSON objects of /api/status, /api/held and /api/jobs.
std::string StatusJson(const ServerState& state);
std::string HeldJson(const std::vector<HeldReport>& held);
std::string JobsJson(const std::vector<JobRecord>& jobs);
// The counters and gauges of /metrics in the Prometheus text format.
std::string MetricsText(const ServerState& state);

} // namespace tyx
