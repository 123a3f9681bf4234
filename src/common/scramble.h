#pragma once

#include <string>
#include <string_view>

namespace tyx {

// The digit-keyed character shift used for the language file, connection files and packed-report
// member headers. Each character is shifted down (Scramble) or up (Unscramble) by the key digit of its
// position; blanks stay blanks but use up their key position. An empty key means "37"; a key character
// that is no digit counts as 0; only the first 20 key characters are used.
std::string Scramble(std::string_view text, std::string_view key);
std::string Unscramble(std::string_view text, std::string_view key);

// The key rotated left by one character (its first character moved to its end).
std::string RotateKey(std::string_view key);

} // namespace tyx
