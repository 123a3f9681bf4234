#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// True for the names the console keeps for itself in the queue folder, which no arrival (over TCP, from
// FTP, out of a packed report) may take: the job log and its rotation, the lock, the part files of
// arrivals, the copies of forwards and the other work files. Compared without regard to case.
bool IsReservedQueueName(std::string_view name);

// Gives a file that has arrived completely at partPath (or a queue file that changes its name, held or
// released) its place in the queue: the name of target when that is free, else a free name made from it
// (FreeArrivalName), so a file never replaces another of the queue, not even one that appears meanwhile.
// renamed hears a status text when another name was taken. The full path taken, or nothing when the file
// could not be moved (it then stays at partPath), or when target's name is reserved (IsReservedQueueName).
std::optional<std::string> MoveIntoQueue(const std::string& partPath, const std::string& target,
                                         const std::function<void(const std::string&)>& renamed = {});

// What a report that could not be forwarded is kept as: its name with this appended.
inline constexpr std::string_view kNotSentSuffix = ".NOT_SENT";

// Keeps the queue file at path as not sent: its name, or a free name made from it as for an arrival
// ("inv(2).TYX"), with ".NOT_SENT" appended, so that a second report of one name never replaces the
// first. The full path taken, or nothing when the file could not be renamed.
std::optional<std::string> KeepNotSent(const std::string& path);

// Releases every report of the queue folder kept as not sent again, under its name without ".NOT_SENT"
// (or a free name made from it), so that the processing loop forwards it once more. The names taken.
std::vector<std::string> ReleaseNotSent(const std::string& queueFolder);
// The names of the reports kept as not sent, ".NOT_SENT" included.
std::vector<std::string> NotSentReports(const std::string& queueFolder);

// Removes the part files of arrivals that a console ended during a receive or a download left in the
// queue folder (names ending in ".part"), once they are older than maxAge: by then no transfer is
// writing them any more.
void RemoveStaleParts(const std::string& queueFolder, std::chrono::seconds maxAge);

} // namespace tyx
