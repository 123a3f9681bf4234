/*
 * Turns a command group into owned command strings through ForEachCommand, and cuts one command at
 * its equals signs into keyword and value.
 */
#include "language/command_group.h"

#include "common/text.h"

namespace tyx {

std::vector<std::string> SplitCommandGroup(std::string_view group, Delimiters delimiters) {
    std::vector<std::string> commands;
    ForEachCommand(group, delimiters, [&](std::string_view command) { commands.emplace_back(command); });
    return commands;
}

CommandParts ParseCommand(std::string_view command) {
    CommandParts parts;
    const auto equals = command.find('=');
    if (equals == std::string_view::npos) {
        parts.keyword = std::string(command);
        return parts;
    }
    parts.hasEquals = true;
    parts.keyword = std::string(command.substr(0, equals));
    // Text after a second "=" is dropped: "K=V=W" gives keyword "K", value "V"; "K=" gives an
    // empty value with hasEquals true.
    const auto second = command.find('=', equals + 1);
    parts.value = std::string(
        command.substr(equals + 1, second == std::string_view::npos ? command.npos : second - equals - 1));
    return parts;
}

} // namespace tyx
