/*
 * Runs console command files from the queue folder, one command word per line, on the queue or
 * through the window actions. A SHUTDOWN line stops reading, and the window's shutdown action
 * follows once the lines before it are done. Unknown lines are ignored. At start-up the autoexec
 * file is run, and every command file present is removed without being run.
 */
#include "queue/command_file.h"

#include "common/call_if_set.h"
#include "common/files.h"
#include "common/language.h"
#include "common/line_reader.h"
#include "common/text.h"
#include "queue/queue_directory.h"

#include <array>
#include <filesystem>
#include <utility>

namespace tyx {

namespace {

// Carries out one command; false when it was SHUTDOWN.
bool Execute(ConsoleCommand command, QueueDirectory& queue, const WindowActions& window) {
    switch (command) {
    case ConsoleCommand::None:
        break;
    case ConsoleCommand::CloseQueue:
        queue.setQueueOpen(false);
        break;
    case ConsoleCommand::OpenQueue:
        queue.setQueueOpen(true);
        break;
    case ConsoleCommand::HoldAll:
        queue.holdAll();
        break;
    case ConsoleCommand::ReleaseAll:
        queue.releaseAll();
        break;
    case ConsoleCommand::Shutdown:
        return false;
    case ConsoleCommand::EmptyHeldQueue:
        queue.emptyHeldByCommand();
        break;
    case ConsoleCommand::EmptyReleasedQueue:
        queue.emptyReleasedByCommand();
        break;
    case ConsoleCommand::MinimizeMe:
        CallIfSet(window.minimize);
        break;
    case ConsoleCommand::RestoreMe:
        CallIfSet(window.restore);
        break;
    }
    return true;
}

// Runs the lines of the file at path; Shutdown as soon as a SHUTDOWN line is met (not yet acted on).
CommandFileEnd ExecuteLines(const std::string& path, QueueDirectory& queue, const WindowActions& window) {
    LineReader reader(path);
    std::string line;
    // The offset check caps reading even for a file that grew after its size was checked. A file
    // that cannot be opened runs nothing and counts as executed.
    while (reader.isOpen() && reader.offset() < kMaxCommandFileBytes && reader.next(line))
        if (!Execute(CommandOfLine(line), queue, window))
            return CommandFileEnd::Shutdown;
    return CommandFileEnd::Executed;
}

} // namespace

ConsoleCommand CommandOfLine(std::string_view line) {
    static const std::array<std::pair<std::string_view, ConsoleCommand>, 9> commands = {{
        {"CLOSE_QUEUE", ConsoleCommand::CloseQueue},
        {"OPEN_QUEUE", ConsoleCommand::OpenQueue},
        {"HOLD_ALL", ConsoleCommand::HoldAll},
        {"RELEASE_ALL", ConsoleCommand::ReleaseAll},
        {"SHUTDOWN", ConsoleCommand::Shutdown},
        {"EMPTY_HELD_QUEUE", ConsoleCommand::EmptyHeldQueue},
        {"EMPTY_RELEASED_QUEUE", ConsoleCommand::EmptyReleasedQueue},
        {"MINIMIZE_ME", ConsoleCommand::MinimizeMe},
        {"RESTORE_ME", ConsoleCommand::RestoreMe},
    }};
    // Matching ignores case and surrounding blanks: " hold_all" is HoldAll. Any other word, and a
    // blank line, gives None, which does nothing.
    const std::string word = ToUpper(Trim(line));
    for (const auto& [text, command] : commands)
        if (word == text)
            return command;
    return ConsoleCommand::None;
}

CommandFileEnd RunCommandFile(const std::string& name, QueueDirectory& queue, const WindowActions& window) {
    // On failure file_size returns the largest value, which would pass the size test. The error
    // check keeps a file of unknown size from being held, so it is read instead.
    if (std::error_code error; std::filesystem::file_size(queue.file(name), error) >
                                   static_cast<std::uintmax_t>(kMaxCommandFileBytes) &&
                               !error) {
        // A file too big is not read at all; it is renamed to its held name and stays in the
        // queue.
        HoldCommandFile(name, queue);
        return CommandFileEnd::Held;
    }
    if (ExecuteLines(queue.file(name), queue, window) == CommandFileEnd::Shutdown) {
        CallIfSet(window.shutdown);
        return CommandFileEnd::Shutdown;
    }
    // Only a file that ran without reaching SHUTDOWN is removed.
    queue.remove(name);
    return CommandFileEnd::Executed;
}

std::string HeldCommandName(const std::string& name) {
    // The held name is the name without its last character: "abc" becomes "ab".
    return name.substr(0, name.size() - 1);
}

std::string HoldCommandFile(const std::string& name, QueueDirectory& queue) {
    const std::string held = HeldCommandName(name);
    queue.rename(name, held);
    return held;
}

CommandFileEnd RunStartupCommands(QueueDirectory& queue, const WindowActions& window,
                                  const std::function<void(const std::string&)>& showStatus) {
    // showStatus is called without a check, so it must be set, unlike the window actions.
    showStatus(Message(Msg::RunningStartUpCommandsFrom));
    CommandFileEnd end = CommandFileEnd::Executed;
    if (const auto autoexec = FindFileIgnoringCase(queue.path(), kAutoexecName))
        end = ExecuteLines(*autoexec, queue, window);
    showStatus(Message(Msg::StartUpCommandsDone));
    for (const std::string& name : queue.commandFiles())
        queue.remove(name);
    if (end == CommandFileEnd::Shutdown)
        CallIfSet(window.shutdown);
    return end;
}

} // namespace tyx
