#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tyx {

// How the bytes of one report file are read as characters: UTF-8 when the whole file is valid UTF-8,
// else the 8-bit code page of reports from older hosts.
enum class TextEncoding { Utf8, Windows1252 };

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// True for the bytes that go on a UTF-8 character rather than begin one.
constexpr bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// The length of the longest start of text that holds at most limit bytes and ends between two UTF-8
// characters, so that a cut there never splits one.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

// text from outside made fit to show on one line: every control byte made a blank, cut to at most limit
// bytes between two UTF-8 characters.
std::string PrintableText(std::string_view text, std::size_t limit);

} // namespace tyx
