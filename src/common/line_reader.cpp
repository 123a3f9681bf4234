#include "common/line_reader.h"

#include <utility>

namespace tyx {

LineReader::LineReader(const std::string& path) : m_file(OpenRegularFileStream(path)) {}

LineReader::LineReader(UniqueFd fd) : m_file(AsStream(std::move(fd), "rb")) {}

LineReader::~LineReader() {
    if (m_file)
        std::fclose(m_file);
}

bool LineReader::next(std::string& line) {
    line.clear();
    if (!m_file)
        return false;
    int c = std::getc(m_file);
    if (c == EOF)
        return false;
    while (c != EOF) {
        ++m_offset;
        if (c == '\n')
            break;
        if (c == '\r') {
            const int following = std::getc(m_file);
            if (following == '\n')
                ++m_offset;
            else if (following != EOF)
                std::ungetc(following, m_file);
            break;
        }
        line += static_cast<char>(c);
        c = std::getc(m_file);
    }
    return true;
}

} // namespace tyx
