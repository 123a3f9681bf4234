#pragma once

#include "queue/job_record.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tyx {

// A held report and why the print server held it ("" when it arrived held or was held by hand).
struct HeldReport {
    std::string name;
    std::string reason;
};

// One way reports arrive (TCP, FTP): whether it runs, where, and how it went since the start.
struct TransferState {
    bool on = false;
    std::string where;        // "port 9100", "ftp.example.com"
    std::string lastError;    // the latest failure, "" when none
    std::uint64_t done = 0;   // files received
    std::uint64_t failed = 0; // failures met
};

// The print server's state as its window, its web pages and `tyx --status` show it.
struct ServerState {
    std::string queueFolder;
    bool queueOpen = false;
    bool busy = false;
    std::string status; // the status text
    std::size_t held = 0;
    std::size_t released = 0;
    std::vector<std::string> notSent;  // reports kept as not sent, to be sent again
    std::vector<std::string> printers; // the printers of the latest jobs, most recent first
    TransferState tcp;
    TransferState ftp;
    std::optional<double> secondsSinceLastPass; // nothing before the first pass
    std::map<JobResult, std::uint64_t> reportsSinceStart;
};

// What can be asked of the print server from outside its window: every action goes through the same
// code as the command files and is written to the job log with where it came from.
enum class ServerAction { Release, Hold, Delete, ReleaseAll, OpenQueue, CloseQueue, EmptyHeld };

// Which records of the job log a view shows: at most count of them, those keep takes (every one when
// it is empty).
struct JobQuery {
    std::size_t count = std::numeric_limits<std::size_t>::max();
    std::function<bool(const JobRecord&)> keep;
};

// The KEY=value lines a report begins with, before its [HEADER] line, as written.
using Preamble = std::vector<std::pair<std::string, std::string>>;

// The print server as its views see it; Qt-free, so the web pages and the window share it.
class ServerControl {
public:
    virtual ~ServerControl() = default;
    virtual ServerState state() const = 0;
    virtual std::vector<HeldReport> heldReports() const = 0;
    // The newest records of the job log (both files) that query asks for, newest first; the log is read
    // only as far as they go.
    virtual std::vector<JobRecord> jobRecords(const JobQuery& query) const = 0;
    // The preamble of report, an entry of the queue's listing (held, released or kept as not sent), read
    // up to kMaxPreambleLines lines; nothing when there is no such entry.
    static constexpr std::size_t kMaxPreambleLines = 200;
    virtual std::optional<Preamble> preamble(const std::string& report) const = 0;
    // Does the action; report names one entry of the queue's own listing for Release (held), Hold
    // (released) and Delete (either), and nothing for the others. False when there is no such entry.
    virtual bool act(ServerAction action, const std::string& report, const std::string& origin) = 0;
};

} // namespace tyx
