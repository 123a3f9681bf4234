#pragma once

#include <vector>

namespace tyx {

// Where each page of a report starts: page n begins with the record after entry n. Entry 1 is 1 (page 1
// begins after the blank record that stands for "[DATA]"); an entry of 0 means the page has not been
// reached yet. At most kMaxPages pages are indexed.
class PageIndex {
public:
    static constexpr int kMaxPages = 20000;

    PageIndex() : m_entries(kMaxPages + 1, 0) {}

    // All entries unknown.
    void clear();
    // The entry of page (0 when unknown or outside 1..kMaxPages).
    long long entry(int page) const;
    // Stores the entry of page; pages outside 1..kMaxPages are not stored.
    void set(int page, long long record);
    bool known(int page) const { return entry(page) != 0; }
    // The highest page at or below page whose entry is known (0 when none is).
    int lastKnownAtOrBelow(int page) const;

private:
    std::vector<long long> m_entries;
};

} // namespace tyx
