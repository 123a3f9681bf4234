#pragma once

#include "common/text.h"

#include <string_view>

namespace tyx {

// Helpers that look at a line without copying it: loading a report tests every one of possibly
// millions of lines, so these avoid the allocations of Trim and ToUpper.

// The line without leading and trailing blanks.
inline std::string_view TrimmedView(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// True when the trimmed line is marker (given in upper case), compared without regard to case.
inline bool IsMarkerLine(std::string_view line, std::string_view marker) {
    const std::string_view trimmed = TrimmedView(line);
    return trimmed.size() == marker.size() && EqualsNoCase(trimmed, marker);
}

} // namespace tyx
