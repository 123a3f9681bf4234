#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tyx {

struct RenderState;

// The open and close delimiters of command groups (the report's OPEN and CLOSE; first character used).
struct Delimiters {
    char open = '{';
    char close = '}';
};

// Cuts one data line into text runs and command groups, as every line walk does. The line gets one
// blank appended; TabX is set to 0 first. onTextRun receives each run (also empty ones, at every open
// delimiter and at the end); onGroup receives each closed group with its delimiters, which the caller
// splits with SplitCommandGroup. A group still open at the end of the line stays in pendingGroup and
// becomes the beginning of the next group closed. Lines reading [DATA] or END_OF_FILE are skipped.
void ScanLine(std::string_view line, Delimiters delimiters, RenderState& state,
              const std::function<void(const std::string& run)>& onTextRun,
              const std::function<void(const std::string& group)>& onGroup);

// True when the trimmed, upper-cased line is [DATA] or END_OF_FILE: such lines are never rendered.
bool IsUnrenderedLine(std::string_view line);

} // namespace tyx
