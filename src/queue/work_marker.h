#pragma once

#include <string>

namespace tyx {

// A note in the queue folder of the entry the console is working on, and of how many times in a row it
// has been taken, so that an entry that ends the console each time (a crash, or the service manager's
// memory limit) is held at the next start instead of being taken again at every restart.
inline constexpr const char* kWorkMarkerName = ".tyx-working";
// How many times an entry is taken before the console holds it: one end of the console during a report
// is a power cut or a kill as much as the report's fault.
inline constexpr int kMaxWorkTries = 2;

// Notes name as being worked on in folder; how many times in a row it has been taken, this one included.
int NoteWorkBegun(const std::string& folder, const std::string& name);
// The work on the noted entry is over, whatever became of it.
void NoteWorkEnded(const std::string& folder);

} // namespace tyx
