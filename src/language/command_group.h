#pragma once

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

// One command cut into its keyword and value: the keyword is the text before the first "=", the value
// the text between the first and the second "=". hasEquals is false for a bare command.
struct CommandParts {
    std::string keyword; // as written (compare upper-cased)
    std::string value;
    bool hasEquals = false;
};
CommandParts ParseCommand(std::string_view command);

} // namespace tyx
