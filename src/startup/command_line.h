#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tyx {

enum class StartMode { Viewer, Console };

// The viewer's option letters: each hides a group of toolbar buttons.
struct ViewerOptionFlags {
    bool O = false, S = false, X = false, P = false, M = false, D = false, Z = false, F = false;
};

// What the command line of tyx asks for.
struct CommandLine {
    StartMode mode = StartMode::Viewer;
    std::string documentPath; // viewer: the report to open; "" for none
    std::string displayName;  // viewer: the document as named, ".tyx" appended when it holds no "."
    ViewerOptionFlags options;
    bool editAllowed = false; // option letter E or switch -E
    // Console switches (words 1 to 10).
    bool queueViewing = false;      // -S
    bool consoleStartHidden = true; // no -V
    bool trayIconOff = false;       // -I
    std::string queuePath;          // -P path; "" when not given
    bool queuePathRefused = false;  // -P path ends with "/"
    std::string connectionFile;     // -F file, ".cnx" appended when it holds no "."
    // A word among console switches that is none (a report named with -E): the line asks for two modes.
    std::string strayWord;
};

// Reads the arguments (without the program name). pathExists tells an option word such as "/PZ" from
// a path: an option word begins with "/", holds no second "/" and names nothing that exists.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<bool(const std::string&)>& pathExists);

// The line that tells which mode start-up chose and with which options.
std::string DescribeCommandLine(const CommandLine& commandLine);

} // namespace tyx
