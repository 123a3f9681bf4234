#pragma once

#include "common/read_policy.h"

#include <optional>
#include <string>

namespace tyx {

class Clock;
class Shell;

// Where a picture of a queued report is drawn from and with what it may read.
struct ReportPictureSource {
    std::string entry;       // the queue entry's full path
    std::string queueFolder; // relative names of the report are found here
    ReadPolicy policy;       // what the report may read, as when it prints
    std::string workParent;  // a private folder for the copies drawing makes
};

// The first page of a report (the TYX type) as on screen, in a PNG file at most maxWidth pixels wide, or
// nothing when it cannot be read or drawn. Includes and pictures are read as the policy allows, as when
// the report prints; EXEC commands are never started (drawing a page starts none).
std::optional<std::string> FirstPagePicture(const ReportPictureSource& source, const Clock& clock,
                                            Shell& shell, int maxWidth);

} // namespace tyx
