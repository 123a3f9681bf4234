/*
 * Hands out the lines of a file as views into a block buffer. fill compacts the unread bytes to
 * the buffer's front and reads more after them, and next looks for line ends through cached LF and
 * CR positions. Because fill moves the bytes, a returned view is valid only until the next call.
 * seek reuses the buffer when the target lies within the bytes already read.
 */
#include "report/buffered_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tyx {

BufferedLineReader::BufferedLineReader(const std::string& path, std::size_t blockSize, std::size_t maxLine)
    : BufferedLineReader(OpenRegularFile(path), blockSize, maxLine) {}

// The buffer holds a whole line of maxLine bytes with the two bytes of its end, so a line that does not
// fit is one to cut.
BufferedLineReader::BufferedLineReader(UniqueFd fd, std::size_t blockSize, std::size_t maxLine)
    : m_fd(std::move(fd)), m_maxLine(maxLine), m_buffer(std::max(blockSize, maxLine + 2)) {
    // A file whose size cannot be read is treated as unopened: isOpen is false and next returns
    // false at once.
    const std::optional<long long> size = m_fd ? FileSize(m_fd.get()) : std::nullopt;
    if (size)
        m_fileSize = static_cast<std::uint64_t>(*size);
    else
        m_fd = UniqueFd();
    m_atEnd = !m_fd;
}

void BufferedLineReader::forgetLineEnds() {
    m_nextLineFeed = kUnknown;
    m_nextReturn = kUnknown;
}

bool BufferedLineReader::fill() {
    if (m_atEnd)
        return false;
    if (m_begin > 0) {
        // Compacting advances m_bufferOffset by the bytes dropped, so offset() and lineOffset()
        // stay file offsets.
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_bufferOffset += m_begin;
        m_end -= m_begin;
        m_begin = 0;
    }
    // The cached positions are buffer indices, which no longer hold once the bytes have moved.
    forgetLineEnds();
    // Room is always left. next fills only when the pending line is at most maxLine bytes plus a
    // trailing CR, so a buffer of maxLine + 2 bytes keeps at least one free byte.
    const long long count = ReadSome(m_fd.get(), m_buffer.data() + m_end, m_buffer.size() - m_end);
    // A read error counts as the end of the file, just as zero bytes does.
    if (count <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += static_cast<std::size_t>(count);
    return true;
}

std::size_t BufferedLineReader::findFromBegin(char c, std::size_t& cached) {
    // A cached position before m_begin belongs to a line already handed out, so only then is the
    // search repeated.
    if (cached == kUnknown || cached < m_begin) {
        const void* found = std::memchr(m_buffer.data() + m_begin, c, m_end - m_begin);
        cached = found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_buffer.data()) : m_end;
    }
    return cached;
}

std::size_t BufferedLineReader::findLineEnd() {
    return std::min(findFromBegin('\n', m_nextLineFeed), findFromBegin('\r', m_nextReturn));
}

std::size_t BufferedLineReader::pastLineEnd(std::size_t end) const {
    // end equals m_end only at the end of the file, for a last line that has no line end.
    if (end == m_end)
        return end;
    const std::size_t following = end + 1;
    // CR LF counts as one line end. For "ab\r\ncd" with end 2, the next line starts at 4.
    return m_buffer[end] == '\r' && following < m_end && m_buffer[following] == '\n' ? following + 1
                                                                                     : following;
}

bool BufferedLineReader::cutLine(std::string_view& line) {
    line = std::string_view(m_buffer.data() + m_begin, m_maxLine);
    m_lineOffset = offset();
    m_lineCut = true;
    // m_skipping makes the following calls drop the rest of this line up to its end.
    m_begin += m_maxLine;
    m_skipping = true;
    return true;
}

bool BufferedLineReader::next(std::string_view& line) {
    m_lineCut = false;
    for (;;) {
        const std::size_t end = findLineEnd();
        // Without a line end in the buffer, or with a CR that may be the first half of CR LF as its
        // last byte, read on first (fill moves the buffer, so the search starts again).
        if (!m_atEnd && (end == m_end || (m_buffer[end] == '\r' && end + 1 == m_end))) {
            // While skipping, the bytes up to end are dropped. A CR that is the buffer's last byte
            // is kept, so a following LF is seen as part of the same line end.
            if (m_skipping)
                m_begin = end;
            else if (end - m_begin > m_maxLine)
                return cutLine(line);
            fill();
            continue;
        }
        if (std::exchange(m_skipping, false)) {
            // The end just found closes the cut line. At the end of the file pastLineEnd returns
            // m_end, and the next pass returns false.
            m_begin = pastLineEnd(end);
            continue;
        }
        if (m_begin == m_end)
            return false;
        if (end - m_begin > m_maxLine)
            return cutLine(line);
        line = std::string_view(m_buffer.data() + m_begin, end - m_begin);
        m_lineOffset = offset();
        m_begin = pastLineEnd(end);
        return true;
    }
}

bool BufferedLineReader::seek(std::uint64_t target) {
    if (!m_fd)
        return false;
    forgetLineEnds();
    m_skipping = false;
    // Within the bytes already read, only m_begin moves. With m_bufferOffset 1000 and m_end 500, a
    // target of 1200 gives m_begin 200.
    if (target >= m_bufferOffset && target <= m_bufferOffset + m_end) {
        m_begin = static_cast<std::size_t>(target - m_bufferOffset);
        return true;
    }
    if (!SeekTo(m_fd.get(), static_cast<long long>(target)))
        return false;
    // The buffer is emptied, and m_atEnd is cleared so that fill reads from the new position.
    m_bufferOffset = target;
    m_begin = 0;
    m_end = 0;
    m_atEnd = false;
    return true;
}

} // namespace tyx
