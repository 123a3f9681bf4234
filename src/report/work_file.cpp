/*
 * Serves report records by number: the RecordTable gives each record's kind and offset, and only
 * Line records are read from the open copy.
 */
#include "report/work_file.h"

#include <utility>

namespace tyx {

bool WorkFile::open(const std::string& path, RecordTable records) {
    // The new reader is checked before anything is replaced, so a failed open keeps an already
    // open file in use.
    auto reader = std::make_unique<BufferedLineReader>(path, kBlockSize);
    if (!reader->isOpen())
        return false;
    m_reader = std::move(reader);
    m_records = std::move(records);
    return true;
}

void WorkFile::close() {
    m_reader.reset();
    m_records.clear();
}

std::string_view WorkFile::record(long long number) {
    if (!m_reader || number < 1 || number > m_records.count())
        return {};
    switch (m_records.kind(number)) {
    case RecordTable::Kind::Blank:
        return " ";
    case RecordTable::Kind::End:
        return "END_OF_FILE";
    case RecordTable::Kind::Line:
        break;
    }
    std::string_view line;
    if (!m_reader->seek(m_records.offset(number)) || !m_reader->next(line))
        return {};
    return line;
}

} // namespace tyx
