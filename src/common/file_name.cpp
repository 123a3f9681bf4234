#include "common/file_name.h"

namespace tyx {

std::optional<std::string> BareFileName(std::string_view name) {
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const auto separator = name.find_last_of("/\\");
    const std::string_view last = separator == std::string_view::npos ? name : name.substr(separator + 1);
    if (last.empty() || last == "." || last == "..")
        return std::nullopt;
    return std::string(last);
}

} // namespace tyx
