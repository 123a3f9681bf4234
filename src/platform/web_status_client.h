#pragma once

#include <ostream>
#include <string>

namespace tyx {

// `tyx --status`: the state of the print server that answers on this machine's port, as its web API
// tells it: queue state, counts, transfers, the held reports with their reasons and the latest jobs.
// With queueFolder, only a server of that queue folder counts. 0 when a server answered; 1, with the
// reason on err, when none did.
int ShowPrintServerStatus(int port, const std::string& queueFolder, std::ostream& out, std::ostream& err);

} // namespace tyx
