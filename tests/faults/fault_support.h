#pragma once

#include "fakes/test_support.h"
#include "fakes/wait_until.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace tyx::test {

// A one-page report whose first line is "Head of " + name and last "Tail of " + name, with lines between:
// a job holding the tail is a whole report.
std::string ReportBytes(const std::string& name, int lines);
// A report made large by its preamble, which is read fast, and still one page: a download that takes
// seconds, a print that does not.
std::string LargeReportBytes(const std::string& name, std::size_t size);

// Settings that print on the test CUPS queue and poll "/in" of an FTP server at host ("127.0.0.1:port")
// as "user"/"pass", through a connection file written into folder.
std::vector<std::string> PollingSettings(const TemporaryFolder& folder, const std::string& host);

// The text of every page of each printed job (a PDF file), one string per job.
std::vector<std::string> JobTexts(const std::vector<std::string>& jobs);
// How many of texts contain marker.
int CountContaining(const std::vector<std::string>& texts, const std::string& marker);

// The names in a queue folder that the console takes as released or held reports or command files
// (extension .TYX, .TY, .TXT, .TX or .CMD, any case).
std::vector<std::string> QueueEntries(const std::vector<std::string>& names);

// Seconds since construction, for the reliability table.
class Stopwatch {
public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace tyx::test
