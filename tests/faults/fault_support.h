#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tyx::test {

// Checks condition every 50 ms until it holds or timeout has passed; its last value.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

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
