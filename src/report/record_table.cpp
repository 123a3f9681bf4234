/*
 * Tells a record's kind by matching its entry against the two reserved values at the top of the
 * range; any other entry is a line offset.
 */
#include "report/record_table.h"

namespace tyx {

RecordTable::Kind RecordTable::kind(long long number) const {
    const std::uint64_t entry = m_entries[static_cast<std::size_t>(number - 1)];
    if (entry == kBlank)
        return Kind::Blank;
    if (entry == kEnd)
        return Kind::End;
    return Kind::Line;
}

} // namespace tyx
