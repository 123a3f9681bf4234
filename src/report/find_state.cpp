#include "report/find_state.h"

#include "common/text.h"
#include "report/line_view.h"

namespace tyx {

bool ContainsFindText(std::string_view text, const FindState& find) {
    if (find.text.empty())
        return false;
    if (find.matchCase)
        return text.find(find.text) != std::string_view::npos;
    return FindNoCase(text, find.text) != std::string_view::npos;
}

bool LineMatchesFind(std::string_view line, const FindState& find) {
    const std::string_view trimmed = TrimmedView(line);
    return !IsMarkerLine(trimmed, "[DATA]") && !IsMarkerLine(trimmed, "END_OF_FILE") &&
           ContainsFindText(trimmed, find);
}

} // namespace tyx
