#include "language/command_group.h"

#include "common/text.h"

namespace tyx {

std::vector<std::string> SplitCommandGroup(std::string_view group, Delimiters delimiters) {
    std::string text = Trim(group);
    if (!text.empty() && text.front() == delimiters.open)
        text.erase(0, 1);
    if (!text.empty() && text.back() == delimiters.close)
        text.pop_back();

    std::vector<std::string> commands(1);
    for (const char c : text) {
        if (c != ';') {
            commands.back() += c;
            continue;
        }
        commands.back() = Trim(commands.back());
        if (commands.size() == kMaxCommandsPerGroup)
            return commands;
        commands.emplace_back();
    }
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
    const auto second = command.find('=', equals + 1);
    parts.value = std::string(
        command.substr(equals + 1, second == std::string_view::npos ? command.npos : second - equals - 1));
    return parts;
}

} // namespace tyx
