#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tyx {

// Cuts the byte stream of a sending peer into its messages. Nothing on the wire marks a message's end,
// but the sender waits for the answer to each message before it sends the next, so a message is
// complete when it is a full 900-byte data piece or one of the fixed commands (".END_OF_FILE",
// ".CLOSE_CONNECTION"). Anything shorter (the last data piece, an announcement with its file name, a
// command that is still arriving) is complete only when the peer has gone quiet: then settle().
class MessageFramer {
public:
    static constexpr std::size_t kChunkSize = 900;

    void append(std::string_view bytes) { m_buffer.append(bytes); }
    // The next message whose end is certain, if any.
    std::optional<std::string> next();
    // Everything held, as one message (the peer has stopped and waits); nothing when nothing is held.
    std::optional<std::string> settle();
    // True when bytes are held that are not yet a message.
    bool holdsBytes() const { return !m_buffer.empty(); }
    void clear() { m_buffer.clear(); }

private:
    std::string take(std::size_t count);

    std::string m_buffer;
};

} // namespace tyx
