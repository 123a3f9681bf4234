#pragma once

#include <string>

namespace tyx {

class Clock;

// Creates an empty file for the include-expanded copy of a report in folder and returns its path, or
// "" when none can be created. The name is the hour, minute and second run together as plain numbers,
// then the process id and a count of the names this process made, with the extension ".$$1"
// (9:05:03 in process 4242: "953-4242-1.$$1"). Viewers share the folder; the process id and the
// count keep two documents from ever sharing a copy, even when opened within the same second.
std::string CreateExpandedCopyName(const std::string& folder, const Clock& clock);

// The same for any work file of an open document, with the extension given (".$$$" for a converted
// listing or a merged data file).
std::string CreateWorkFileName(const std::string& folder, const Clock& clock, const std::string& extension);

} // namespace tyx
