#include "report/measure_line.h"

#include "common/text.h"
#include "render/command_group.h"
#include "render/render_state.h"
#include "report/find_state.h"

namespace tyx {

namespace {

// LinePosition after \NP: beyond any page limit, so the page ends after this line.
constexpr double kPageBreakPosition = 1000000;

// Only groups that mention one of these can move the position; the rest are not split at all.
bool MayMoveVertically(const std::string& group) {
    const std::string upper = ToUpper(group);
    for (const char* word : {"\\N", "\\P", "SPACING", "TOP"})
        if (upper.find(word) != std::string::npos)
            return true;
    return false;
}

} // namespace

void ApplyVerticalMotion(const std::string& command, RenderState& state) {
    const CommandParts parts = ParseCommand(command);
    if (parts.hasEquals) {
        // Matched like the executors match keywords, so that SPACINGX=5 moves nothing here either.
        if (ToUpper(parts.keyword) == "SPACING")
            state.spacing = NumberValue(parts.value);
        return;
    }
    const std::string upper = ToUpper(command);
    if (upper == "\\NP") {
        state.linePosition = kPageBreakPosition;
    } else if (upper == "\\P") {
        state.linePosition -= state.spacing;
        state.spacing = state.defaultSpacing;
    } else if (upper == "\\N") {
        state.linePosition += state.spacing;
        state.spacing = state.defaultSpacing;
    } else if (upper == "TOP" || upper == "TOPOFPAGE") {
        state.linePosition = 0;
    }
}

void MeasureLine(const std::string& line, Delimiters delimiters, RenderState& state, FindState& find) {
    if (IsUnrenderedLine(line))
        return;
    if (ContainsFindText(Trim(line), find))
        ++find.matchCount;
    // Without a delimiter the scan would only put TabX back to 0: most lines of a large report.
    if (line.find(delimiters.open) == std::string::npos && line.find(delimiters.close) == std::string::npos) {
        state.tabX = 0;
        return;
    }
    ScanLine(
        line, delimiters, state, [](const std::string&) {},
        [&](const std::string& group) {
            if (!MayMoveVertically(group))
                return;
            for (const std::string& command : SplitCommandGroup(group, delimiters))
                ApplyVerticalMotion(command, state);
        });
}

} // namespace tyx
