#pragma once

#include "common/safe_file.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace tyx {

// Writes a text file line by line, each line ended by CR LF as report files are. Output is buffered;
// close() tells whether everything reached the file.
class LineWriter {
public:
    // Creates path as a new file with the given mode, replacing what had the name (a planted link is
    // removed, never followed); exclusive creates it only when it does not exist yet.
    explicit LineWriter(const std::string& path, bool exclusive = false, mode_t mode = kPrivateFileMode);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Writes line followed by CR LF.
    void write(std::string_view line);
    // Flushes and closes the file; false when any write failed or the file was never open.
    bool close();

private:
    void flush();

    std::FILE* m_file = nullptr;
    std::string m_buffer;
    bool m_failed = false;
};

} // namespace tyx
