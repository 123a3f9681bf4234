/*
 * Buffers lines with CR LF ends and writes them out in blocks once 64 KiB or more have gathered.
 */
#include "common/line_writer.h"

namespace tyx {

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

} // namespace

LineWriter::LineWriter(const std::string& path, bool exclusive, mode_t mode)
    : m_file(CreateNewFileStream(path, mode, exclusive)) {}

LineWriter::~LineWriter() {
    close();
}

void LineWriter::write(std::string_view line) {
    m_buffer.append(line);
    m_buffer.append("\r\n");
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void LineWriter::flush() {
    if (m_file && !m_buffer.empty() &&
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

// False when the stream is already closed, when any write fell short, or when fclose fails.
bool LineWriter::close() {
    if (!m_file)
        return false;
    flush();
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_failed;
}

} // namespace tyx
