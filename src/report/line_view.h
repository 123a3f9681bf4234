#pragma once

#include "common/text.h"

#include <string_view>

namespace tyx {

// Helpers that look at a line without copying it: loading a report tests every one of possibly
// millions of lines, so these avoid the allocations of Trim and ToUpper.

// True when the trimmed line is marker (given in upper case), compared without regard to case.
inline bool IsMarkerLine(std::string_view line, std::string_view marker) {
    const std::string_view trimmed = TrimmedView(line);
    return trimmed.size() == marker.size() && EqualsNoCase(trimmed, marker);
}

} // namespace tyx
