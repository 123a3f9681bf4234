#pragma once

#include <string>
#include <string_view>

namespace tyx {

// The viewer's search: the text looked for, whether case counts, and how many lines matched while
// pages were measured.
struct FindState {
    std::string text;
    bool matchCase = false;
    long long matchCount = 0;
};

// True when the find text is not empty and occurs in text (ignoring case unless matchCase is set).
bool ContainsFindText(std::string_view text, const FindState& find);
// True when a line of a report counts as a match, as measuring a page counts it: its trimmed text
// contains the find text; the markers [DATA] and END_OF_FILE never count.
bool LineMatchesFind(std::string_view line, const FindState& find);

} // namespace tyx
