#pragma once

#include "common/clock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tyx {

// What became of a report the print server handled. Released and Command are actions taken by hand
// (from the web pages): a held report released, or an action on the whole queue (its name "*").
enum class JobResult { Printed, Held, Forwarded, Deleted, Viewed, NotSent, Released, Command };

// One report the print server handled: one line of the job log.
struct JobRecord {
    LocalTime time;
    std::string name;    // the report's name in the queue folder
    std::string origin;  // where it came from: "folder", "TCP 10.0.0.5", "FTP ftp.example.com"
    std::string printer; // empty when nothing was printed
    int pages = 0;
    JobResult result = JobResult::Printed;
    std::string reason; // why it was held, or notes
    int printerJob = 0; // the printing system's number of the job a printed report became; 0: none
};

// The longest reason a line keeps, and the longest name, origin and printer, in bytes: a line stays
// short enough to read in the window whatever a peer sent.
inline constexpr std::size_t kMaxJobReasonBytes = 400;
inline constexpr std::size_t kMaxJobFieldBytes = 255;

// "printed", "held", "forwarded", "deleted", "viewed", "not sent", "released" or "command".
std::string JobResultWord(JobResult result);

// The record as one line without line end: time ("YYYY-MM-DD HH:MM:SS"), result word, name, origin,
// printer, pages and reason, separated by TAB, and the printing system's job number as an eighth field
// when there is one. Control bytes in the texts (TAB, CR, LF and the rest) become blanks and long texts
// are cut, so one record is always one line of seven or eight fields.
std::string FormatJobLine(const JobRecord& record);

// The record of a line in the form FormatJobLine writes, its texts cleaned the same way; a line of seven
// fields has no job number. Nothing for a line of any other form.
std::optional<JobRecord> ParseJobLine(std::string_view line);

} // namespace tyx
