#pragma once

#include "common/text.h"
#include "language/line_scanner.h"

#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// A command group holds at most this many commands; the surplus of a longer group is dropped.
inline constexpr std::size_t kMaxCommandsPerGroup = 20;

// The commands of one group: the text is trimmed, one open delimiter in front and one close delimiter
// at the end are removed, and the rest is cut at ";". Every command but the last is trimmed; the last
// keeps its blanks (so "{ B=Y }" yields " B=Y " ... and " B" is an unknown keyword).
std::vector<std::string> SplitCommandGroup(std::string_view group, Delimiters delimiters);
// The same commands handed to onCommand(std::string_view) one by one, without copying them: measuring
// pages splits a group on most lines of a report.
template <typename OnCommand>
void ForEachCommand(std::string_view group, Delimiters delimiters, OnCommand&& onCommand) {
    std::string_view text = TrimmedView(group);
    if (!text.empty() && text.front() == delimiters.open)
        text.remove_prefix(1);
    if (!text.empty() && text.back() == delimiters.close)
        text.remove_suffix(1);
    std::size_t count = 1;
    for (std::size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';')) {
        onCommand(TrimmedView(text.substr(0, end)));
        if (count++ == kMaxCommandsPerGroup)
            return;
        text.remove_prefix(end + 1);
    }
    onCommand(text);
}

// One command cut into its keyword and value: the keyword is the text before the first "=", the value
// the text between the first and the second "=". hasEquals is false for a bare command.
struct CommandParts {
    std::string keyword; // as written (compare upper-cased)
    std::string value;
    bool hasEquals = false;
};
CommandParts ParseCommand(std::string_view command);

} // namespace tyx
