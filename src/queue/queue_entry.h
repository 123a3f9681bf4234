#pragma once

#include "common/read_policy.h"

#include <string>

namespace tyx {

// What became of taking a queue entry.
struct TakenEntry {
    ReadRefusal refusal = ReadRefusal::None; // Missing when it is gone; NotRegular for a link
    bool copied = false;                     // the copy was written whole
};

// Reads the queue entry at path once, through one descriptor, into a new file at copy (in the console's
// private folder), which every later step reads instead of the entry. No link is followed, and only a
// regular file with no other name and at most kMaxReportFileBytes is taken: the queue folder is
// writable by a group, whose members could otherwise swap an entry for a link, or a hard link, to a file
// only the console's user may read, between a check and a later open by name.
TakenEntry TakeQueueEntry(const std::string& path, const std::string& copy);

} // namespace tyx
