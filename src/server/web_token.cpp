#include "server/web_token.h"

#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <random>

namespace tyx {

namespace {

constexpr std::size_t kTokenDigits = 64;

bool IsToken(const std::string& text) {
    return text.size() == kTokenDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

std::string ReadWebToken(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    // The first line: the file ends with a line end, and may be written by hand.
    const std::string token = bytes ? Trim(bytes->substr(0, bytes->find_first_of("\r\n"))) : std::string();
    return IsToken(token) ? token : std::string();
}

std::string LoadOrMakeWebToken(const std::string& path) {
    if (std::string token = ReadWebToken(path); !token.empty())
        return token;
    // std::random_device reads the kernel's random source on Linux.
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    while (token.size() < kTokenDigits) {
        const unsigned value = random();
        for (int shift = 0; shift < 32 && token.size() < kTokenDigits; shift += 4)
            token += kHex[(value >> shift) & 15];
    }
    return WriteFileBytes(path, token + "\n") ? token : std::string();
}

} // namespace tyx
