/*
 * Helpers for the fault tests that build report bytes, console settings for polling an FTP server,
 * and filters over printed job texts and queue folder names. Each report has head and tail marker
 * lines, so a test can tell a whole print from a broken one by looking for the tail. No state is
 * kept between calls.
 */
#include "faults/fault_support.h"

#include "common/text.h"
#include "connect/connection_file.h"
#include "fakes/fixed_clock.h"
#include "fakes/run_program.h"
#include "integration/console_process.h"

#include <algorithm>

namespace tyx::test {

// The report starts with a COMMON line, the [HEADER] and [DATA] sections and the head line, and
// every line ends in CRLF; with lines = 0 only the head and tail lines follow the sections.
std::string ReportBytes(const std::string& name, int lines) {
    std::string bytes =
        "COMMON={F=Liberation Sans;S=9}\r\n[HEADER]\r\n[DATA]\r\n{\\N}Head of " + name + "\r\n";
    for (int line = 0; line < lines; ++line)
        bytes += "{\\N}Line " + std::to_string(line) + " of " + name + " with some text to fill a piece\r\n";
    return bytes + "{\\N}Tail of " + name + "\r\n";
}

// Padding comes in whole 96-byte lines (PAD=, 90 x, CRLF), so it passes size by up to 95 bytes:
// size 40000 gives 417 lines, 40032 bytes, before the three-line report; size 0 gives none.
std::string LargeReportBytes(const std::string& name, std::size_t size) {
    std::string bytes;
    while (bytes.size() < size)
        bytes += "PAD=" + std::string(90, 'x') + "\r\n";
    return bytes + ReportBytes(name, 3);
}

std::vector<std::string> PollingSettings(const TemporaryFolder& folder, const std::string& host) {
    const std::string connection = folder.file("poll.cnx");
    // The connection file lives in folder, so the settings are good only while folder exists.
    WriteConnectionFile(connection, {host, "user", "pass", "/in"}, FixedClock());
    std::vector<std::string> settings = PrintOnTestQueueSettings();
    // CHECK_EVERY above 0 lets the console load CNX_FILE at start.
    settings.insert(settings.end(), {"CNX_FILE=-F" + connection, "CHECK_EVERY=20"});
    return settings;
}

// Page texts are joined in page order with nothing between them, giving one string per job in the
// order of jobs.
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

// Counts texts, not occurrences: a text holding marker twice counts once, and an empty marker
// matches every text.
int CountContaining(const std::vector<std::string>& texts, const std::string& marker) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(marker) != std::string::npos;
    }));
}

// Names keep their order and are added at most once; names like slow.TYX.part match no extension
// and are left out.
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
