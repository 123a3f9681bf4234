/*
 * Keeps EXEC targets in a vector in the order added; look-ups scan it, and additions stop at
 * kCapacity without checking for duplicates.
 */
#include "render/executed_list.h"

#include <algorithm>

namespace tyx {

bool ExecutedList::contains(const std::string& target) const {
    return std::find(m_targets.begin(), m_targets.end(), target) != m_targets.end();
}

void ExecutedList::add(const std::string& target) {
    if (m_targets.size() < kCapacity)
        m_targets.push_back(target);
}

} // namespace tyx
