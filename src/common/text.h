#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text routines shared by every part of the program. Report files are bytes; these work on bytes and
// treat only the ASCII letters as having case.
namespace tyx {

// Removes leading and trailing blanks (spaces only, as report files expect).
std::string Trim(std::string_view text);
// The same without a copy: the text seen without its leading and trailing blanks.
inline std::string_view TrimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
// The upper-case form of an ASCII letter; any other byte as it is.
constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Upper-cases ASCII letters; other bytes pass unchanged.
std::string ToUpper(std::string_view text);
// True when text begins with prefix, comparing ASCII letters without regard to case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// True when text ends with ending, comparing ASCII letters without regard to case.
bool EndsWithNoCase(std::string_view text, std::string_view ending);
// True when both texts are equal without regard to ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Where needle first occurs in text without regard to ASCII case (npos when it does not); copies
// nothing, since a search runs it over every line of a report.
std::size_t FindNoCase(std::string_view text, std::string_view needle);

// The n-th piece (from 1) of text split at every separator, or "" when there are fewer pieces.
std::string NthField(std::string_view text, int n, std::string_view separator);
// The last piece of text split at every separator (the whole text when it holds none).
std::string LastField(std::string_view text, std::string_view separator);
// 0 for a text that is empty after trimming, else 1 plus the separators in the trimmed text.
// An empty separator means a blank.
int FieldCount(std::string_view text, std::string_view separator);
// The non-empty pieces, in order, with separator between each two.
std::string JoinNonEmpty(const std::vector<std::string>& pieces, std::string_view separator);

// The numeric value of text as the report language reads numbers: optional leading blanks, an optional
// sign, then the longest leading decimal number with "." as decimal point; anything else reads as 0.
double NumberValue(std::string_view text);
// The whole of text as a number written by this program (an optional "-" and digits only, nothing
// around them), or nothing.
std::optional<int> WholeNumber(std::string_view text);

// Decimal text of a whole number.
std::string ToText(long long value);

} // namespace tyx
