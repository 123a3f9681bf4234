#pragma once

#include "common/settings.h"
#include "connect/connection_file.h"
#include "startup/command_line.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

class UserDialogs;

// Everything start-up hands to the window it opens.
struct StartupState {
    CommandLine commandLine;
    Settings settings;
    std::string queuePath;                    // console: the -P switch, else QUEUE_PATH
    std::optional<ConnectionFile> connection; // set once a connection file is loaded: FTP polling is on
    std::string connectionPath;
};

// What start-up needs from the process around it.
struct StartupEnvironment {
    std::vector<std::string> arguments; // without the program name
    std::string programDirectory;       // holds TYX.LNG
    std::string settingsFile;           // the TYX.INI to read
    std::string tempDirectory;          // made private here before anything is written in it
    std::function<bool(const std::string&)> pathExists;
    std::function<bool()> otherInstanceRuns;
};

// Loads the language table, makes the temporary directory private (or refuses to start, naming it in
// a message and on standard error), reads TYX.INI and the command line, and loads a connection file when one
// is due. A fatal failure is shown through dialogs and yields nothing: the program then ends with status 1.
std::optional<StartupState> RunStartup(const StartupEnvironment& environment, UserDialogs& dialogs);

// A leading "~/" of a QUEUE_PATH names the user's home folder, as in a shell.
std::string ExpandHome(const std::string& path);

// The editor started by the viewer's edit command when DEFAULT_EDITOR is empty.
inline constexpr const char* kDefaultEditor = "xdg-open";

} // namespace tyx
