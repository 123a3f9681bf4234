#pragma once

#include "report/buffered_line_reader.h"
#include "report/record_table.h"

#include <memory>
#include <string>
#include <string_view>

namespace tyx {

// The data records of an open report, read by number from the report copy. Only the lines asked for
// are read (in small blocks); the file stays open while the report is, so an editor that saves a new
// copy under the same name does not change the pages on show.
class WorkFile {
public:
    // Reads records from the copy at path; false when it cannot be opened.
    bool open(const std::string& path, RecordTable records);
    void close();
    bool isOpen() const { return m_reader != nullptr; }

    long long recordCount() const { return m_records.count(); }
    // The text of record number (1-based), as stored; "" outside 1..recordCount() or when the copy
    // cannot be read there. The view stays valid until the next call.
    std::string_view record(long long number);

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

    RecordTable m_records;
    std::unique_ptr<BufferedLineReader> m_reader;
};

} // namespace tyx
