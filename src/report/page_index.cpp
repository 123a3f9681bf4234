/*
 * Stores page starts in a vector indexed directly by page number, so slot 0 stays unused, and
 * every access first checks that the page lies in 1..kMaxPages.
 */
#include "report/page_index.h"

#include <algorithm>

namespace tyx {

void PageIndex::clear() {
    std::fill(m_entries.begin(), m_entries.end(), 0);
}

long long PageIndex::entry(int page) const {
    if (page < 1 || page > kMaxPages)
        return 0;
    return m_entries[static_cast<std::size_t>(page)];
}

void PageIndex::set(int page, long long record) {
    if (page >= 1 && page <= kMaxPages)
        m_entries[static_cast<std::size_t>(page)] = record;
}

int PageIndex::lastKnownAtOrBelow(int page) const {
    // A page above kMaxPages starts the search at kMaxPages; a page of 0 or less returns 0 at
    // once.
    for (int candidate = std::min(page, kMaxPages); candidate >= 1; --candidate)
        if (known(candidate))
            return candidate;
    return 0;
}

} // namespace tyx
