#pragma once

#include "common/read_policy.h"

#include <string>

namespace tyx {

class Settings;

// What the print server reads on behalf of a report: files inside its queue folder, the program
// folder, the folder a packed report was unpacked into (unpackedFolder; "" for none) and the folders of
// the setting READ_PATHS (colon separated; "~/" is the home folder), never a connection file. A report
// can come from anyone who reaches the queue, so it must not be able to print, or forward, any other file
// the server's user may read: not even the rest of its temporary folder, where other reports' print
// files wait for the spooler.
ReadPolicy ServerReadPolicy(const std::string& queueFolder, const std::string& unpackedFolder,
                            const Settings& settings);

} // namespace tyx
