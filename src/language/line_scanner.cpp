#include "language/line_scanner.h"

#include "common/text.h"

namespace tyx {

bool IsUnrenderedLine(std::string_view line) {
    // Every line of every page walk passes here: the line is looked at in place, not copied.
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::string_view trimmed = line.substr(first, line.find_last_not_of(' ') - first + 1);
    return EqualsNoCase(trimmed, "[DATA]") || EqualsNoCase(trimmed, "END_OF_FILE");
}

void ScanLine(std::string_view line, Delimiters delimiters, RenderState& state,
              const std::function<void(const std::string& run)>& onTextRun,
              const std::function<void(const std::string& group)>& onGroup) {
    ScanLineParts(
        line, delimiters, state, [&](std::string_view run) { onTextRun(std::string(run)); },
        [&](std::string_view group) { onGroup(std::string(group)); });
}

} // namespace tyx
