#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tyx {

// A message cut from the stream, or the rest of one that was already taken (and answered) too early.
struct FramedMessage {
    enum class Kind {
        Whole,      // a message of its own: it gets its answer
        RestOfName, // the rest of the announcement taken before: the name grows, no second answer
        RestOfPiece // the rest of the short data piece taken before: appended, no second answer
    };
    Kind kind = Kind::Whole;
    std::string bytes;
};

// Cuts the byte stream of a sending peer into its messages. Nothing on the wire marks a message's end,
// but the sender waits for the answer to each message before it sends the next. So a full 900-byte
// piece and a whole ".END_OF_FILE" or ".CLOSE_CONNECTION" are complete at once; a beginning of a
// command word is never complete; anything else (a short last piece, an announcement) is complete only
// when the peer has gone quiet: then settle(). An announcement whose name does not yet end in an
// extension of three or more letters waits for a longer quiet, as a sender pausing inside it would
// otherwise have its name cut. A sender that pauses inside a message for longer than the quiet is
// recovered from, never answered twice: after a short piece only ".END_OF_FILE" may come, so other
// bytes are that piece's rest (up to 900 bytes); after an announcement, bytes that come together with
// the first full piece or ".END_OF_FILE" in front of it are the rest of the name.
class MessageFramer {
public:
    static constexpr std::size_t kChunkSize = 900;
    // The quiet that ends a message whose length is not known.
    static constexpr int kSettleMilliseconds = 20;
    // The quiet that ends an announcement whose name may still be growing.
    static constexpr int kOpenNameMilliseconds = 500;

    void append(std::string_view bytes);
    // The next message (or rest of one) whose end is certain, if any.
    std::optional<FramedMessage> next();
    // The quiet after which settle() may end what is held; nothing when no quiet can end it.
    std::optional<int> quietNeeded() const;
    // What is held, taken as ended by the quiet of quietNeeded().
    void settle();
    // True when bytes are held that are not yet a message.
    bool holdsBytes() const { return !m_buffer.empty(); }
    void clear();

private:
    enum class After { Message, Announcement, ShortPiece };

    std::optional<FramedMessage> nextAfterShortPiece();
    std::optional<FramedMessage> nextAfterAnnouncement();
    FramedMessage take(std::size_t count, FramedMessage::Kind kind = FramedMessage::Kind::Whole);

    std::string m_buffer;
    After m_after = After::Message;
    std::size_t m_pieceSize = 0; // of the short piece taken last, while its rest may come
    bool m_settled = false;      // settle() was called: what is held may be taken whole
};

} // namespace tyx
