/*
 * Turns text of any origin into forms that can stand in an HTML page, a JSON answer, a Prometheus
 * label or a URL, and compares secrets. HtmlEscaped, JsonString and MetricLabel first pass the
 * text through ValidUtf8, so their output is well-formed UTF-8, and then escape what their target
 * needs; UrlEncoded works on the raw bytes instead.
 */
#include "server/web_text.h"

#include "common/utf8_text.h"

#include <cstdio>

namespace tyx {

namespace {

// The text when it is UTF-8; else every byte beyond ASCII as U+FFFD, so that a page or a JSON answer is
// always well-formed whatever bytes a name holds.
std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    // Once the text is invalid, every byte from 0x80 up is replaced, even those of a valid
    // sequence: a valid two-byte letter becomes two U+FFFD.
    std::string valid;
    for (const char c : text)
        valid += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string("\xEF\xBF\xBD");
    return valid;
}

} // namespace

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : ValidUtf8(text)) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        // Escaping the single quote too keeps the text safe inside single-quoted attributes as
        // well as double-quoted ones.
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : ValidUtf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string MetricLabel(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : ValidUtf8(text)) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        // A newline is written as 'n' and a backslash is then put before it, so "a", newline, "b"
        // gives "a\nb" between the quotes.
        quoted += c == '\n' ? 'n' : c;
        if (c == '\n')
            quoted.insert(quoted.size() - 1, 1, '\\');
    }
    return quoted + "\"";
}

std::string UrlEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            // The byte 0xE9 gives "%E9": 0xE9 >> 4 is 14, "E", and 0xE9 & 15 is 9.
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

std::string IsoTimeText(const LocalTime& time) {
    return DateText(time) + " " + TimeText(time);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Lengths differing end the test at once, so the time depends on the lengths; equal lengths
    // always run the whole loop, with the differences ORed together.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace tyx
