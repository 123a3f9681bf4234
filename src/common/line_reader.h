#pragma once

#include "common/safe_file.h"

#include <cstdio>
#include <string>

namespace tyx {

// The most bytes of one line any reader of outside files keeps: far above the report language's 500
// characters and any listing's width, and small enough that a file without a line end cannot fill the
// memory. The rest of a longer line is read past, not kept.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

// Reads a text file line by line as bytes. A line ends at LF, CR LF or a lone CR, so files written
// on any system read the same; the line end itself is not part of the line. Only a regular file opens:
// a FIFO or device named by a report is refused at once instead of blocking or reading for ever. A line
// longer than maxLine comes cut to maxLine bytes, and lineCut() says so.
class LineReader {
public:
    explicit LineReader(const std::string& path, std::size_t maxLine = kMaxLineBytes);
    // Reads the regular file already open as fd.
    explicit LineReader(UniqueFd fd, std::size_t maxLine = kMaxLineBytes);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Reads the next line into line; false at the end of the file.
    bool next(std::string& line);
    // Byte offset of the next unread line.
    long long offset() const { return m_offset; }
    // True when the line last read was longer than the bound and came cut.
    bool lineCut() const { return m_lineCut; }

private:
    std::FILE* m_file = nullptr;
    std::size_t m_maxLine;
    long long m_offset = 0;
    bool m_lineCut = false;
};

} // namespace tyx
