#pragma once

#include "common/line_reader.h"
#include "common/safe_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// Reads the lines of a possibly large file in blocks and hands them out as views into its buffer,
// with the byte offset where each begins, so that a report of millions of lines is read at the speed
// of the disk and any line can be read again later from its offset. Lines end at LF, CR LF or a lone
// CR, as with LineReader; the line end is not part of the line. A line longer than maxLine comes cut to
// maxLine bytes and the rest is read past, so the buffer never grows beyond its block and one line.
class BufferedLineReader {
public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

    explicit BufferedLineReader(const std::string& path, std::size_t blockSize = kDefaultBlockSize,
                                std::size_t maxLine = kMaxLineBytes);
    // Reads the regular file already open as fd.
    explicit BufferedLineReader(UniqueFd fd, std::size_t blockSize = kDefaultBlockSize,
                                std::size_t maxLine = kMaxLineBytes);
    BufferedLineReader(const BufferedLineReader&) = delete;
    BufferedLineReader& operator=(const BufferedLineReader&) = delete;

    bool isOpen() const { return static_cast<bool>(m_fd); }
    // The size of the file when it was opened, in bytes.
    std::uint64_t fileSize() const { return m_fileSize; }
    // The next line as a view that stays valid until the next call; false at the end of the file.
    bool next(std::string_view& line);
    // True when the line last returned was longer than the bound and came cut.
    bool lineCut() const { return m_lineCut; }
    // The byte offset at which the line last returned by next() begins.
    std::uint64_t lineOffset() const { return m_lineOffset; }
    // The byte offset of the next unread line.
    std::uint64_t offset() const { return m_bufferOffset + m_begin; }
    // Goes on reading at offset, the start of a line; false when the file cannot be positioned there.
    bool seek(std::uint64_t offset);

private:
    bool fill();
    // Hands out the first maxLine bytes of the line at m_begin; the rest is skipped by the next call.
    bool cutLine(std::string_view& line);
    // Where the line that ends at end is followed by the next.
    std::size_t pastLineEnd(std::size_t end) const;
    std::size_t findLineEnd();
    std::size_t findFromBegin(char c, std::size_t& cached);
    void forgetLineEnds();

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    UniqueFd m_fd;
    std::size_t m_maxLine;
    bool m_lineCut = false;
    bool m_skipping = false; // the rest of a cut line is still to be read past
    std::uint64_t m_fileSize = 0;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;          // first unread byte of the buffer
    std::size_t m_end = 0;            // end of the bytes read into the buffer
    std::uint64_t m_bufferOffset = 0; // file offset of the buffer's first byte
    std::uint64_t m_lineOffset = 0;
    bool m_atEnd = false; // nothing more to read beyond m_end
    // Where the next LF and CR lie at or after m_begin (m_end when the buffer holds none), so that
    // each byte is searched once even in a file that uses only one of them.
    std::size_t m_nextLineFeed = kUnknown;
    std::size_t m_nextReturn = kUnknown;
};

} // namespace tyx
