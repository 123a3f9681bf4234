#include "transfer/message_framer.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tyx {

namespace {

constexpr std::string_view kEndOfFile = ".END_OF_FILE";
constexpr std::string_view kClose = ".CLOSE_CONNECTION";
constexpr std::string_view kAnnouncement = ".RECEIVE_FILE=";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// True for the beginning of a command word that is not yet whole: no quiet may end it, as the rest
// of the word may still come.
bool BeginsACommand(std::string_view bytes) {
    constexpr std::array<std::string_view, 3> words = {kEndOfFile, kClose, kAnnouncement};
    return std::any_of(words.begin(), words.end(), [bytes](std::string_view word) {
        return bytes.size() < word.size() && StartsWith(word, bytes);
    });
}

bool IsEndingCommand(std::string_view bytes) {
    return bytes == kEndOfFile || bytes == kClose;
}

// The length of the longest end of bytes that is a beginning (or the whole) of ".END_OF_FILE".
std::size_t EndOfFileTail(std::string_view bytes) {
    for (std::size_t length = std::min(bytes.size(), kEndOfFile.size()); length > 0; --length)
        if (StartsWith(kEndOfFile, bytes.substr(bytes.size() - length)))
            return length;
    return 0;
}

// True when an announcement ends in a name with an extension of three or more letters or digits, the
// way file names are announced; any other may be a name whose rest is still on its way.
bool NameLooksWhole(std::string_view announcement) {
    const std::string_view name = announcement.substr(announcement.find_last_of("\\/=") + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot - 1 < 3)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

void MessageFramer::append(std::string_view bytes) {
    m_buffer.append(bytes);
    m_settled = false;
}

std::optional<FramedMessage> MessageFramer::next() {
    if (m_buffer.empty())
        return std::nullopt;
    if (m_after == After::ShortPiece)
        return nextAfterShortPiece();
    if (m_after == After::Announcement)
        return nextAfterAnnouncement();
    if (IsEndingCommand(m_buffer))
        return take(m_buffer.size());
    if (BeginsACommand(m_buffer))
        return std::nullopt;
    if (StartsWith(m_buffer, kAnnouncement)) {
        if (!m_settled)
            return std::nullopt;
        m_after = After::Announcement;
        return take(m_buffer.size());
    }
    if (m_buffer.size() >= kChunkSize)
        return take(kChunkSize);
    if (!m_settled)
        return std::nullopt;
    m_after = After::ShortPiece;
    m_pieceSize = m_buffer.size();
    return take(m_buffer.size());
}

std::optional<FramedMessage> MessageFramer::nextAfterShortPiece() {
    const std::size_t tail = EndOfFileTail(m_buffer);
    const std::size_t rest = std::min(m_buffer.size() - tail, kChunkSize - m_pieceSize);
    if (rest > 0) {
        m_pieceSize += rest;
        if (m_pieceSize == kChunkSize)
            m_after = After::Message;
        return take(rest, FramedMessage::Kind::RestOfPiece);
    }
    if (tail < kEndOfFile.size())
        return std::nullopt;
    m_after = After::Message;
    return take(tail);
}

std::optional<FramedMessage> MessageFramer::nextAfterAnnouncement() {
    if (IsEndingCommand(m_buffer)) {
        m_after = After::Message;
        return take(m_buffer.size());
    }
    if (!m_settled)
        return std::nullopt;
    for (const auto word : {kEndOfFile, kClose})
        if (EndsWith(m_buffer, word))
            return take(m_buffer.size() - word.size(), FramedMessage::Kind::RestOfName);
    if (m_buffer.size() > kChunkSize)
        return take(m_buffer.size() - kChunkSize, FramedMessage::Kind::RestOfName);
    // A full first piece, or the file's only piece.
    m_after = m_buffer.size() == kChunkSize ? After::Message : After::ShortPiece;
    m_pieceSize = m_buffer.size();
    return take(m_buffer.size());
}

std::optional<int> MessageFramer::quietNeeded() const {
    if (m_buffer.empty() || m_after == After::ShortPiece)
        return std::nullopt;
    if (m_after == After::Announcement)
        return kSettleMilliseconds;
    if (BeginsACommand(m_buffer))
        return std::nullopt;
    if (StartsWith(m_buffer, kAnnouncement) && !NameLooksWhole(m_buffer))
        return kOpenNameMilliseconds;
    return kSettleMilliseconds;
}

void MessageFramer::settle() {
    m_settled = quietNeeded().has_value();
}

void MessageFramer::clear() {
    m_buffer.clear();
    m_after = After::Message;
    m_pieceSize = 0;
    m_settled = false;
}

FramedMessage MessageFramer::take(std::size_t count, FramedMessage::Kind kind) {
    FramedMessage message{kind, m_buffer.substr(0, count)};
    m_buffer.erase(0, count);
    if (m_buffer.empty())
        m_settled = false;
    return message;
}

} // namespace tyx
