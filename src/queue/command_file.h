#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tyx {

class QueueDirectory;

// The commands a command file may hold, one a line.
enum class ConsoleCommand {
    None, // a line that is no command: ignored
    CloseQueue,
    OpenQueue,
    HoldAll,
    ReleaseAll,
    Shutdown,
    EmptyHeldQueue,
    EmptyReleasedQueue,
    MinimizeMe,
    RestoreMe,
};

// The command of one line: trimmed and compared without regard to case; commands take no arguments.
ConsoleCommand CommandOfLine(std::string_view line);

// What commands ask of the console window. Any may be left empty.
struct WindowActions {
    std::function<void()> shutdown; // ends the program; the core never ends it itself
    std::function<void()> minimize; // hides the window
    std::function<void()> restore;  // shows the window
};

// How running a command file ended.
enum class CommandFileEnd {
    Executed,
    Shutdown,
    Held, // not run: larger than any command file, or failing; kept under its held name
};

// The largest command file run: a few lines of commands take far less, and a larger one is no command
// file but something dropped to take the console's memory or time.
inline constexpr long long kMaxCommandFileBytes = 64 * 1024;

// The name of the command file the console runs once at start.
inline constexpr const char* kAutoexecName = "AUTOEXEC.CMD";

// Runs the lines of the command file name (bare, in the queue folder) in order, then deletes it. A
// SHUTDOWN line stops at once and calls window.shutdown, leaving the file for the next start to discard.
// A file that cannot be read runs nothing and is deleted like an empty one, so it cannot hold up the
// passes that follow; one larger than kMaxCommandFileBytes runs nothing and is held.
CommandFileEnd RunCommandFile(const std::string& name, QueueDirectory& queue, const WindowActions& window);

// The name a command file is held under: X.CMD as X.CM, which no pass runs.
std::string HeldCommandName(const std::string& name);
// Puts the command file name aside under its held name and returns that name.
std::string HoldCommandFile(const std::string& name, QueueDirectory& queue);

// The console's start: runs AUTOEXEC.CMD when present (status Msg::RunningStartUpCommandsFrom and
// Msg::StartUpCommandsDone), then deletes every waiting command file unexecuted, AUTOEXEC.CMD among them. A
// SHUTDOWN in AUTOEXEC.CMD still discards the command files first, so the next start does not end the same
// way.
CommandFileEnd RunStartupCommands(QueueDirectory& queue, const WindowActions& window,
                                  const std::function<void(const std::string&)>& showStatus);

} // namespace tyx
