#include "queue/server_read_policy.h"

#include "common/program_directory.h"
#include "common/settings.h"
#include "common/text.h"
#include "startup/startup.h"

namespace tyx {

ReadPolicy ServerReadPolicy(const std::string& queueFolder, const std::string& unpackedFolder,
                            const Settings& settings) {
    std::vector<std::string> folders = {queueFolder, ProgramDirectory(), unpackedFolder};
    const std::string& readPaths = settings.get("READ_PATHS");
    for (int field = 1; field <= FieldCount(readPaths, ":"); ++field)
        if (const std::string entry = Trim(NthField(readPaths, field, ":")); !entry.empty())
            folders.push_back(ExpandHome(entry));
    // Connection files hold the FTP password; the work files of the server (the working copy being
    // written, forward copies, part files of arrivals, the lock) are never a report's content: a report
    // that includes its own working copy would grow it without end.
    return ReadPolicy(folders, {".cnx", ".$$$", ".$$$$", ".part", ".lock"});
}

} // namespace tyx
