#include "common/text.h"

#include <cctype>
#include <cstdlib>

namespace tyx {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ToUpper(a) == ToUpper(b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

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

std::string LastField(std::string_view text, std::string_view separator) {
    if (separator.empty())
        return std::string(text);
    const auto last = text.rfind(separator);
    return std::string(last == std::string_view::npos ? text : text.substr(last + separator.size()));
}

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

} // namespace tyx
