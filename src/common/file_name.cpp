#include "common/file_name.h"

#include <algorithm>

namespace tyx {

namespace {

// The longest file name, in bytes, that Linux file systems store: a longer one can never be created.
constexpr std::size_t kMaxFileNameBytes = 255;

bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::optional<std::string> BareFileName(std::string_view name) {
    if (std::any_of(name.begin(), name.end(), IsControlCharacter))
        return std::nullopt;
    const auto separator = name.find_last_of("/\\");
    const std::string_view last = separator == std::string_view::npos ? name : name.substr(separator + 1);
    if (last.empty() || last == "." || last == ".." || last.size() > kMaxFileNameBytes)
        return std::nullopt;
    return std::string(last);
}

} // namespace tyx
