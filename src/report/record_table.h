#pragma once

#include <cstdint>
#include <deque>

namespace tyx {

// The numbered records of a report's data section: record 1 stands for the "[DATA]" line, the data
// lines follow in order, and the last record reads END_OF_FILE. A data line is kept as the byte
// offset where it begins in the report copy, so a record costs 8 bytes whatever its line's length.
// A deque grows in small blocks: no reallocation doubles the memory while a large report is read.
class RecordTable {
public:
    enum class Kind { Line, Blank, End };

    void clear() { m_entries.clear(); }
    // Appends a data line that begins at offset of the report copy.
    void addLine(std::uint64_t offset) { m_entries.push_back(offset); }
    // Appends a record holding one blank (what a "[DATA]" line leaves behind).
    void addBlank() { m_entries.push_back(kBlank); }
    // Appends the record END_OF_FILE that closes every report.
    void addEnd() { m_entries.push_back(kEnd); }

    long long count() const { return static_cast<long long>(m_entries.size()); }
    // The kind of record number (1-based; must lie in 1..count()).
    Kind kind(long long number) const;
    // The offset of a Line record.
    std::uint64_t offset(long long number) const { return m_entries[static_cast<std::size_t>(number - 1)]; }

private:
    static constexpr std::uint64_t kBlank = ~std::uint64_t{0};
    static constexpr std::uint64_t kEnd = kBlank - 1;

    std::deque<std::uint64_t> m_entries;
};

} // namespace tyx
