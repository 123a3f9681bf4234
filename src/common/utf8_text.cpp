#include "common/utf8_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tyx {

namespace {

// The length of the character that lead begins and the range its second byte must fall in; 0 when
// lead cannot begin a character.
struct Lead {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

Lead LeadOf(unsigned char lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xc2 && lead <= 0xdf)
        return {2, 0x80, 0xbf};
    if (lead == 0xe0)
        return {3, 0xa0, 0xbf}; // no overlong forms
    if (lead == 0xed)
        return {3, 0x80, 0x9f}; // no surrogates
    if (lead >= 0xe1 && lead <= 0xef)
        return {3, 0x80, 0xbf};
    if (lead == 0xf0)
        return {4, 0x90, 0xbf};
    if (lead >= 0xf1 && lead <= 0xf3)
        return {4, 0x80, 0xbf};
    if (lead == 0xf4)
        return {4, 0x80, 0x8f}; // nothing above U+10FFFF
    return {0, 0, 0};
}

// True when the eight bytes at at are all ASCII.
bool EightAsciiBytes(std::string_view text, std::size_t at) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    return (bytes & 0x8080808080808080u) == 0;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Every line of a report is checked: plain ASCII, the common case, passes eight bytes at a time.
        if (text.size() - at >= 8 && EightAsciiBytes(text, at)) {
            at += 8;
            continue;
        }
        const Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
        if (lead.length == 0 || text.size() - at < lead.length)
            return false;
        if (lead.length > 1) {
            const auto second = static_cast<unsigned char>(text[at + 1]);
            if (second < lead.secondLow || second > lead.secondHigh)
                return false;
            for (std::size_t i = 2; i < lead.length; ++i)
                if (!IsUtf8Continuation(text[at + i]))
                    return false;
        }
        at += lead.length;
    }
    return true;
}

std::size_t Utf8CutLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text.size();
    std::size_t end = limit;
    while (end > 0 && IsUtf8Continuation(text[end]))
        --end;
    return end;
}

std::string PrintableText(std::string_view text, std::size_t limit) {
    std::string printable(text.substr(0, Utf8CutLength(text, limit)));
    for (char& byte : printable)
        if (const auto value = static_cast<unsigned char>(byte); value < 0x20 || value == 0x7f)
            byte = ' ';
    return printable;
}

} // namespace tyx
