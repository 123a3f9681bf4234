/*
 * Reads lines byte by byte from a stdio stream. Every byte taken is counted, line ends included,
 * so offset() points at the start of the next line.
 */
#include "common/line_reader.h"

#include <utility>

namespace tyx {

LineReader::LineReader(const std::string& path, std::size_t maxLine)
    : m_file(OpenRegularFileStream(path)), m_maxLine(maxLine) {}

LineReader::LineReader(UniqueFd fd, std::size_t maxLine)
    : m_file(AsStream(std::move(fd), "rb")), m_maxLine(maxLine) {}

LineReader::~LineReader() {
    if (m_file)
        std::fclose(m_file);
}

// One reader reads its stream on one thread: the unlocked reads spare a lock per byte.
bool LineReader::next(std::string& line) {
    line.clear();
    m_lineCut = false;
    if (!m_file)
        return false;
    int c = ::getc_unlocked(m_file);
    if (c == EOF)
        return false;
    while (c != EOF) {
        ++m_offset;
        if (c == '\n')
            break;
        // A CR looks one byte ahead. CR LF is one line end of two bytes; after a lone CR the byte
        // it looked at is pushed back.
        if (c == '\r') {
            const int following = ::getc_unlocked(m_file);
            if (following == '\n')
                ++m_offset;
            else if (following != EOF)
                std::ungetc(following, m_file);
            break;
        }
        // Bytes past m_maxLine are still read and counted, but not kept.
        if (line.size() < m_maxLine)
            line += static_cast<char>(c);
        else
            m_lineCut = true;
        c = ::getc_unlocked(m_file);
    }
    return true;
}

} // namespace tyx
