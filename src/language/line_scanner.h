#pragma once

#include "language/render_state.h"

#include <functional>
#include <string>
#include <string_view>

namespace tyx {

// The open and close delimiters of command groups (the report's OPEN and CLOSE; first character used).
struct Delimiters {
    char open = '{';
    char close = '}';
};

// True when the trimmed, upper-cased line is [DATA] or END_OF_FILE: such lines are never rendered.
bool IsUnrenderedLine(std::string_view line);

// Cuts one data line into text runs and command groups, as every line walk does, without copying
// them. TabX is set to 0 first. onTextRun(std::string_view) receives each run of text outside the
// groups (also empty ones, at every open delimiter and at the end of a line that ends outside a group);
// a close delimiter outside a group belongs to the text and also closes a group of its own.
// onGroup(std::string_view) receives each closed group with its delimiters, which the caller splits
// with ForEachCommand. A group still open at the end of the line, with one blank added, stays in
// pendingGroup and becomes the beginning of the next group closed. Lines reading [DATA] or END_OF_FILE
// are skipped.
template <typename OnTextRun, typename OnGroup>
void ScanLineParts(std::string_view line, Delimiters delimiters, RenderState& state, OnTextRun&& onTextRun,
                   OnGroup&& onGroup) {
    if (IsUnrenderedLine(line))
        return;
    state.tabX = 0;
    std::string& pending = state.pendingGroup;
    // A group handed on is taken out of the state first, as the caller may render with the state.
    const auto closeGroup = [&](std::string_view lastPart) {
        if (pending.empty()) {
            onGroup(lastPart);
            return;
        }
        std::string group = std::move(pending);
        pending.clear();
        group.append(lastPart);
        onGroup(std::string_view(group));
    };
    std::size_t runStart = 0;   // of the text run being read
    std::size_t groupStart = 0; // of the part on this line of the group being read
    bool insideGroup = false;
    const char delimiterPair[2] = {delimiters.open, delimiters.close};
    // A plain loop: find_first_of calls memchr on the pair for every character of the line.
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c != delimiters.open && c != delimiters.close)
            continue;
        if (delimiters.open == delimiters.close) {
            // One character for both opens and closes at once: an empty group, the text going on after it.
            onTextRun(line.substr(runStart, at - runStart));
            runStart = at + 1;
            closeGroup(std::string_view(delimiterPair, 2));
        } else if (c == delimiters.open && !insideGroup) {
            onTextRun(line.substr(runStart, at - runStart));
            insideGroup = true;
            groupStart = at;
        } else if (c == delimiters.close && insideGroup) {
            closeGroup(line.substr(groupStart, at - groupStart + 1));
            insideGroup = false;
            runStart = at + 1;
        } else if (c == delimiters.close) {
            closeGroup(line.substr(at, 1));
        }
    }
    if (!insideGroup) {
        onTextRun(line.substr(runStart));
        return;
    }
    pending.append(line.substr(groupStart));
    pending += ' ';
}

// ScanLineParts with each run and group as a string of its own.
void ScanLine(std::string_view line, Delimiters delimiters, RenderState& state,
              const std::function<void(const std::string& run)>& onTextRun,
              const std::function<void(const std::string& group)>& onGroup);

} // namespace tyx
