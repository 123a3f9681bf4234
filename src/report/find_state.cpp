/*
 * Decides whether text or a report line contains the viewer's find text, with or without regard to
 * case.
 */
#include "report/find_state.h"

#include "common/text.h"
#include "language/line_scanner.h"
#include "report/line_view.h"

namespace tyx {

bool ContainsFindText(std::string_view text, const FindState& find) {
    // An empty find text matches nothing, so no line is ever counted.
    if (find.text.empty())
        return false;
    if (find.matchCase)
        return text.find(find.text) != std::string_view::npos;
    return FindNoCase(text, find.text) != std::string_view::npos;
}

bool LineMatchesFind(std::string_view line, const FindState& find) {
    // The marker lines are excluded before the search, and blanks around the line's text never
    // affect a match.
    return !IsUnrenderedLine(line) && ContainsFindText(TrimmedView(line), find);
}

} // namespace tyx
