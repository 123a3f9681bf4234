#include "language/line_scanner.h"

#include "common/text.h"
#include "language/render_state.h"

namespace tyx {

bool IsUnrenderedLine(std::string_view line) {
    // Every line of every page walk passes here: the line is looked at in place, not copied.
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::string_view trimmed = line.substr(first, line.find_last_not_of(' ') - first + 1);
    return EqualsNoCase(trimmed, "[DATA]") || EqualsNoCase(trimmed, "END_OF_FILE");
}

void ScanLine(std::string_view rawLine, Delimiters delimiters, RenderState& state,
              const std::function<void(const std::string& run)>& onTextRun,
              const std::function<void(const std::string& group)>& onGroup) {
    if (IsUnrenderedLine(rawLine))
        return;
    state.tabX = 0;
    // The line is read as if one blank followed it; it is not copied, since every page walk scans every
    // line.
    const std::size_t size = rawLine.size() + 1;
    std::string pendingText;
    bool insideGroup = false;
    for (std::size_t i = 0; i < size; ++i) {
        const bool last = i + 1 == size;
        const char c = last ? ' ' : rawLine[i];
        // Characters up to the next delimiter (or the last one) only join the pending text or group:
        // taken as one piece.
        if (c != delimiters.open && c != delimiters.close && !last) {
            std::size_t end = i + 1;
            while (end + 1 < size && rawLine[end] != delimiters.open && rawLine[end] != delimiters.close)
                ++end;
            (insideGroup ? state.pendingGroup : pendingText).append(rawLine.data() + i, end - i);
            i = end - 1;
            continue;
        }
        if (!insideGroup && (c == delimiters.open || last)) {
            onTextRun(pendingText);
            pendingText.clear();
        }
        if (!insideGroup && (c != delimiters.open || last))
            pendingText += c;
        if (insideGroup && c != delimiters.open && c != delimiters.close)
            state.pendingGroup += c;
        if (c == delimiters.open) {
            insideGroup = true;
            state.pendingGroup += c;
        }
        if (c == delimiters.close) {
            insideGroup = false;
            state.pendingGroup += c;
            const std::string group = std::move(state.pendingGroup);
            state.pendingGroup.clear();
            onGroup(group);
        }
    }
}

} // namespace tyx
