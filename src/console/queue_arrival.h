#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tyx {

// Gives a file that has arrived completely at partPath (or a queue file that changes its name, held or
// released) its place in the queue: the name of target when that is free, else a free name made from it
// (FreeArrivalName), so a file never replaces another of the queue, not even one that appears meanwhile.
// renamed hears a status text when another name was taken. The full path taken, or nothing when the file
// could not be moved (it then stays at partPath).
std::optional<std::string> MoveIntoQueue(const std::string& partPath, const std::string& target,
                                         const std::function<void(const std::string&)>& renamed = {});

// Removes the part files of arrivals that a console ended during a receive or a download left in the
// queue folder (names ending in ".part"), once they are older than maxAge: by then no transfer is
// writing them any more.
void RemoveStaleParts(const std::string& queueFolder, std::chrono::seconds maxAge);

} // namespace tyx
