/*
 * Shifts each byte by the key digit of its position, down to scramble and up to unscramble; Shift
 * does both and takes the direction as a sign.
 */
#include "common/scramble.h"

#include <algorithm>
#include <vector>

namespace tyx {

namespace {

constexpr std::string_view kDefaultKey = "37";
constexpr std::size_t kMaxKeyLength = 20;

std::string Shift(std::string_view text, std::string_view key, int direction) {
    if (key.empty())
        key = kDefaultKey;
    const std::size_t length = std::min(key.size(), kMaxKeyLength);
    std::vector<int> digits(length);
    for (std::size_t j = 0; j < length; ++j)
        digits[j] = (key[j] >= '0' && key[j] <= '9') ? key[j] - '0' : 0;

    std::string out(text.size(), ' ');
    std::size_t position = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ') {
            const int code = static_cast<unsigned char>(c) + direction * digits[position];
            // Only the low byte is kept, so shifts wrap: byte 2 scrambled with digit 5 gives 253,
            // and unscrambling 253 gives 258 & 0xFF = 2.
            out[i] = static_cast<char>(static_cast<unsigned char>(code & 0xFF));
        }
        position = (position + 1) % length;
    }
    return out;
}

} // namespace

std::string Scramble(std::string_view text, std::string_view key) {
    return Shift(text, key, -1);
}

std::string Unscramble(std::string_view text, std::string_view key) {
    return Shift(text, key, +1);
}

std::string RotateKey(std::string_view key) {
    if (key.empty())
        return {};
    // Example: "123" becomes "231".
    return std::string(key.substr(1)) + key.front();
}

} // namespace tyx
