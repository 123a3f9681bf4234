/*
 * Builds the read policy for the server: files may be read from the queue folder, the program
 * directory, the temp folder and each non-empty, colon-separated READ_PATHS entry with its home
 * expanded, with ".cnx" given as the one extension apart.
 */
#include "console/server_read_policy.h"

#include "common/program_directory.h"
#include "common/settings.h"
#include "common/text.h"
#include "startup/startup.h"

namespace tyx {

ReadPolicy ServerReadPolicy(const std::string& queueFolder, const std::string& tempFolder,
                            const Settings& settings) {
    std::vector<std::string> folders = {queueFolder, ProgramDirectory(), tempFolder};
    const std::string& readPaths = settings.get("READ_PATHS");
    for (int field = 1; field <= FieldCount(readPaths, ":"); ++field)
        if (const std::string entry = Trim(NthField(readPaths, field, ":")); !entry.empty())
            folders.push_back(ExpandHome(entry));
    // Connection files hold the FTP password.
    return ReadPolicy(folders, {".cnx"});
}

} // namespace tyx
