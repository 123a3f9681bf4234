/*
 * Helpers that work on text as bytes: trimming, ASCII case folding, comparison and search without
 * regard to case, splitting at a separator, and reading numbers. Only 'a' to 'z' and 'A' to 'Z'
 * change case, and every other byte, including the bytes of UTF-8 characters, compares as itself.
 * The routines that ignore case all build on EqualsNoCase, which compares byte by byte through
 * UpperAscii.
 */
#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace tyx {

std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}

namespace {

// The lower-case partner of UpperAscii. FindNoCase uses it to look for both cases of the needle's
// first byte.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

// Texts of unequal length fail at once; otherwise the first pair of bytes that differ after
// UpperAscii decides.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// Example: FindNoCase("xAbab", "ab") finds 'A' at 1 and 'a' at 3, tries 1 first, matches "Ab" and
// returns 1. A candidate past lastStart ends the search, since the needle no longer fits there. An
// empty needle is found at 0.
std::size_t FindNoCase(std::string_view text, std::string_view needle) {
    constexpr auto npos = std::string_view::npos;
    if (needle.empty())
        return 0;
    if (needle.size() > text.size())
        return npos;
    // Candidates are the places of the needle's first byte in either case, each found with memchr: far
    // quicker than comparing at every position.
    const char upper = UpperAscii(needle[0]);
    const char lower = LowerAscii(needle[0]);
    const std::size_t lastStart = text.size() - needle.size();
    std::size_t nextUpper = text.find(upper);
    // When the first byte has no case, both forms are the same byte. nextLower then stays npos, so
    // each place is tried only once.
    std::size_t nextLower = lower == upper ? npos : text.find(lower);
    for (;;) {
        const std::size_t at = std::min(nextUpper, nextLower);
        if (at == npos || at > lastStart)
            return npos;
        if (EqualsNoCase(text.substr(at, needle.size()), needle))
            return at;
        // Only the list that gave at moves on, so both lists stay in order and min always gives
        // the next place not yet tried.
        if (at == nextUpper)
            nextUpper = text.find(upper, at + 1);
        else
            nextLower = text.find(lower, at + 1);
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

// Example: NthField("a,,b", 3, ",") walks the pieces "a", "" and "b" and returns "b". With n = 4
// it reaches the end of text and gives "". Separators side by side give empty pieces.
std::string NthField(std::string_view text, int n, std::string_view separator) {
    if (n < 1)
        return {};
    if (separator.empty())
        return n == 1 ? std::string(text) : std::string();
    std::size_t start = 0;
    for (int piece = 1;; ++piece) {
        const auto end = text.find(separator, start);
        if (piece == n)
            return std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos)
            return {};
        start = end + separator.size();
    }
}

// Searches from the end, so LastField("a/b/c", "/") gives "c".
std::string LastField(std::string_view text, std::string_view separator) {
    if (separator.empty())
        return std::string(text);
    const auto last = text.rfind(separator);
    return std::string(last == std::string_view::npos ? text : text.substr(last + separator.size()));
}

// The separator goes only between kept pieces: {"", "a", "", "b"} joined with "-" gives "a-b".
std::string JoinNonEmpty(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (const std::string& piece : pieces)
        if (!piece.empty())
            joined += (joined.empty() ? "" : std::string(separator)) + piece;
    return joined;
}

// Counts separators that do not overlap, stepping past each match. "a  b" with a blank separator
// holds two blanks and gives 3.
int FieldCount(std::string_view text, std::string_view separator) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return 0;
    const std::string_view sep = separator.empty() ? std::string_view(" ") : separator;
    int count = 1;
    for (auto at = trimmed.find(sep); at != std::string::npos; at = trimmed.find(sep, at + sep.size()))
        ++count;
    return count;
}

// Only spaces are skipped, not tabs, and the collected start goes to strtod. Example: " -12.5.3x"
// collects "-12.5" and stops at the second point, giving -12.5. A lone "-" or "." holds no digit
// and gives 0.
double NumberValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number += text[i++];
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

std::string ToText(long long value) {
    return std::to_string(value);
}

// Unlike WholeNumberSetting, this trims no blanks, so " 7" gives nothing. from_chars also rejects
// a leading "+" and any value that does not fit in an int.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace tyx
