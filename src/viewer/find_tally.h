#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tyx {

// How many lines match the search on each page, counted from page 1 on, a few pages at a time while the
// window is idle, so that the find bar can tell which match of how many is shown.
class FindTally {
public:
    // Forgets every count: a new search, or a new report.
    void restart();
    // The count of the page after the last one counted.
    void add(long long matches);
    // Every page is counted: total() is the report's count.
    void finish() { m_finished = true; }
    bool finished() const { return m_finished; }
    int countedPages() const { return static_cast<int>(m_perPage.size()); }
    // The matches on the pages counted so far.
    long long total() const { return m_total; }
    // Which match of the report (from 1) the index-th match (from 0) of page is; nothing while the pages
    // before page are not all counted.
    std::optional<long long> ordinal(int page, long long index) const;

private:
    std::vector<long long> m_perPage; // [0] is page 1
    long long m_total = 0;
    bool m_finished = false;
};

// "3 of 17" once every page is counted, "3 of 17+" while counting goes on, "? of 17+" while the pages
// before the match shown are not counted yet.
std::string FindPositionText(const FindTally& tally, int page, long long index);

} // namespace tyx
