#include "console/message_framer.h"

#include <array>

namespace tyx {

namespace {

constexpr std::array<std::string_view, 3> kCommandWords = {".END_OF_FILE", ".CLOSE_CONNECTION",
                                                           ".RECEIVE_FILE"};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// True while the bytes may still become a command: a beginning of one of the words with its "=", or a
// word with "=" and a value of unknown length.
bool MayBeCommand(std::string_view bytes) {
    for (const auto word : kCommandWords) {
        const std::string withValue = std::string(word) + "=";
        if (StartsWith(withValue, bytes) || StartsWith(bytes, withValue))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> MessageFramer::next() {
    if (m_buffer.empty())
        return std::nullopt;
    if (m_buffer == kCommandWords[0] || m_buffer == kCommandWords[1])
        return take(m_buffer.size());
    if (m_buffer.front() == '.' && MayBeCommand(m_buffer))
        return std::nullopt;
    if (m_buffer.size() >= kChunkSize)
        return take(kChunkSize);
    return std::nullopt;
}

std::optional<std::string> MessageFramer::settle() {
    if (m_buffer.empty())
        return std::nullopt;
    return take(m_buffer.size());
}

std::string MessageFramer::take(std::size_t count) {
    std::string message = m_buffer.substr(0, count);
    m_buffer.erase(0, count);
    return message;
}

} // namespace tyx
