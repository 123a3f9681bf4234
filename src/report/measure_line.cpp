#include "report/measure_line.h"

#include "common/text.h"
#include "language/command_group.h"
#include "language/line_scanner.h"
#include "language/render_state.h"
#include "report/find_state.h"
#include "report/line_view.h"

#include <string_view>

namespace tyx {

namespace {

// True when the characters after position at read rest (upper case), in any case.
bool FollowedBy(std::string_view text, std::size_t at, std::string_view rest) {
    if (text.size() - at - 1 < rest.size())
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (UpperAscii(text[at + 1 + i]) != rest[i])
            return false;
    return true;
}

// Only groups that mention \N, \P, SPACING or TOP (in any case) can move the position; the rest are
// not split at all. Measuring every page of a large report looks at millions of groups, so this looks
// at each character once and copies nothing.
bool MayMoveVertically(std::string_view group) {
    for (std::size_t at = 0; at < group.size(); ++at) {
        const char c = UpperAscii(group[at]);
        if ((c == '\\' && (FollowedBy(group, at, "N") || FollowedBy(group, at, "P"))) ||
            (c == 'S' && FollowedBy(group, at, "PACING")) || (c == 'T' && FollowedBy(group, at, "OP")))
            return true;
    }
    return false;
}

} // namespace

void ApplyVerticalMotion(std::string_view command, RenderState& state) {
    if (const auto equals = command.find('='); equals != std::string_view::npos) {
        // Matched like the executors match keywords, so that SPACINGX=5 moves nothing here either; the
        // value ends at a second "=", as ParseCommand reads it.
        if (EqualsNoCase(command.substr(0, equals), "SPACING")) {
            const std::string_view value = command.substr(equals + 1);
            state.spacing = NumberValue(value.substr(0, value.find('=')));
        }
        return;
    }
    if (EqualsNoCase(command, "\\NP")) {
        state.linePosition = kPageBreakPosition;
    } else if (EqualsNoCase(command, "\\P")) {
        state.linePosition -= state.spacing;
        state.spacing = state.defaultSpacing;
    } else if (EqualsNoCase(command, "\\N")) {
        state.linePosition += state.spacing;
        state.spacing = state.defaultSpacing;
    } else if (EqualsNoCase(command, "TOP") || EqualsNoCase(command, "TOPOFPAGE")) {
        state.linePosition = 0;
    }
}

void MeasureLine(const std::string& line, Delimiters delimiters, RenderState& state, FindState& find) {
    // The markers neither match nor move anything.
    if (IsUnrenderedLine(line))
        return;
    if (ContainsFindText(TrimmedView(line), find))
        ++find.matchCount;
    // Without a delimiter the scan would only put TabX back to 0: most lines of a large report.
    if (line.find(delimiters.open) == std::string::npos && line.find(delimiters.close) == std::string::npos) {
        state.tabX = 0;
        return;
    }
    ScanLineParts(
        line, delimiters, state, [](std::string_view) {},
        [&](std::string_view group) {
            if (MayMoveVertically(group))
                ForEachCommand(group, delimiters,
                               [&](std::string_view command) { ApplyVerticalMotion(command, state); });
        });
}

} // namespace tyx
