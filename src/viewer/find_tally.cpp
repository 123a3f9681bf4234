#include "viewer/find_tally.h"

#include "common/language.h"
#include "common/text.h"

#include <algorithm>
#include <numeric>

namespace tyx {

void FindTally::restart() {
    m_perPage.clear();
    m_total = 0;
    m_finished = false;
}

void FindTally::add(long long matches) {
    m_perPage.push_back(matches);
    m_total += matches;
}

std::optional<long long> FindTally::ordinal(int page, long long index) const {
    if (page < 1 || page - 1 > countedPages())
        return std::nullopt;
    return std::accumulate(m_perPage.begin(), m_perPage.begin() + (page - 1), 0LL) + index + 1;
}

std::string FindPositionText(const FindTally& tally, int page, long long index) {
    const std::optional<long long> ordinal = tally.ordinal(page, index);
    std::string text = ordinal ? ToText(*ordinal) : std::string("?");
    // The page shown may lie just past the pages counted: its own matches are not in the total yet.
    const long long total = ordinal && !tally.finished() ? std::max(*ordinal, tally.total()) : tally.total();
    text += " " + Message(Msg::PageOf) + " " + ToText(total);
    if (!tally.finished())
        text += "+";
    return text;
}

} // namespace tyx
