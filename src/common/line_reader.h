#pragma once

#include "common/safe_file.h"

#include <cstdio>
#include <string>

namespace tyx {

// Reads a text file line by line as bytes. A line ends at LF, CR LF or a lone CR, so files written
// on any system read the same; the line end itself is not part of the line. Only a regular file opens:
// a FIFO or device named by a report is refused at once instead of blocking or reading for ever.
class LineReader {
public:
    explicit LineReader(const std::string& path);
    // Reads the regular file already open as fd.
    explicit LineReader(UniqueFd fd);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Reads the next line into line; false at the end of the file.
    bool next(std::string& line);
    // Byte offset of the next unread line.
    long long offset() const { return m_offset; }

private:
    std::FILE* m_file = nullptr;
    long long m_offset = 0;
};

} // namespace tyx
