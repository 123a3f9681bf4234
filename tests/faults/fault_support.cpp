#include "faults/fault_support.h"

#include "common/text.h"
#include "fakes/run_program.h"

#include <algorithm>
#include <thread>

namespace tyx::test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> JobTexts(const std::vector<std::string>& jobs) {
    std::vector<std::string> texts;
    for (const std::string& job : jobs) {
        std::string text;
        for (const std::string& page : PdfPageTexts(job))
            text += page;
        texts.push_back(text);
    }
    return texts;
}

int CountContaining(const std::vector<std::string>& texts, const std::string& marker) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(marker) != std::string::npos;
    }));
}

std::vector<std::string> QueueEntries(const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    for (const std::string& name : names)
        for (const char* extension : {".TYX", ".TY", ".TXT", ".TX", ".CMD"})
            if (EndsWithNoCase(name, extension)) {
                entries.push_back(name);
                break;
            }
    return entries;
}

} // namespace tyx::test
