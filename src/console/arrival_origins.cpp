/*
 * Remembers where each queue file came from, keyed by its bare file name in released form, so a
 * report's held and released names share one entry. note keeps at most kMaximumNotes notes in
 * arrival order, and take hands an origin back once.
 */
#include "console/arrival_origins.h"

#include "console/queue_naming.h"

#include <algorithm>
#include <filesystem>

namespace tyx {

std::string ArrivalOrigins::Key(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // Example: "/q/A.TY" gives the key "A.TYX"; a name with no held extension stays as it is.
    return ReleasedName(name).value_or(name);
}

void ArrivalOrigins::note(const std::string& path, const std::string& origin) {
    const std::string key = Key(path);
    m_origins[key] = origin;
    m_order.push_back(key);
    while (m_order.size() > kMaximumNotes) {
        const std::string oldest = m_order.front();
        m_order.pop_front();
        // A key noted again later is still in the order further on: only its last note counts.
        if (std::find(m_order.begin(), m_order.end(), oldest) == m_order.end())
            m_origins.erase(oldest);
    }
}

std::string ArrivalOrigins::take(const std::string& name) {
    const auto found = m_origins.find(Key(name));
    if (found == m_origins.end())
        return kFolderOrigin;
    std::string origin = found->second;
    m_origins.erase(found);
    return origin;
}

} // namespace tyx
