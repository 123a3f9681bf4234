/*
 * Remembers the origin of each queue file and, for each report, the other files that came from the
 * same origin just before it. Keys are file names turned into their released form, so a report
 * noted while held is found again after release. note records an origin, companions looks it up
 * without forgetting, and take hands the origin out once and forgets it. m_order bounds the table
 * in the order of noting.
 */
#include "server/arrival_origins.h"

#include "common/text.h"
#include "queue/queue_naming.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tyx {

std::string ArrivalOrigins::keyOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return ReleasedName(name).value_or(name);
}

void ArrivalOrigins::note(const std::string& path, const std::string& origin) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string key = keyOf(path);
    m_origins[key] = origin;
    // A sender sends a report's pictures first and the report last.
    std::vector<std::string>& pending = m_pending[origin];
    // A report or a command file closes its origin's batch: the files gathered so far become its
    // companions, and the pending list starts empty again.
    if (ReleasedName(name) || HeldName(name) || EndsWithNoCase(name, ".CMD")) {
        m_companions[key] = std::exchange(pending, {});
    } else if (pending.size() < kMaximumNotes) {
        pending.push_back(name);
    }
    m_order.push_back(key);
    while (m_order.size() > kMaximumNotes) {
        const std::string oldest = m_order.front();
        m_order.pop_front();
        // A key noted again later is still in the order further on: only its last note counts.
        if (std::find(m_order.begin(), m_order.end(), oldest) == m_order.end()) {
            m_origins.erase(oldest);
            m_companions.erase(oldest);
        }
    }
}

std::optional<std::vector<std::string>> ArrivalOrigins::companions(const std::string& name) const {
    const std::string key = keyOf(name);
    // Nothing, rather than an empty list, marks a file nobody noted.
    if (m_origins.find(key) == m_origins.end())
        return std::nullopt;
    const auto found = m_companions.find(key);
    return found == m_companions.end() ? std::vector<std::string>{} : found->second;
}

std::string ArrivalOrigins::take(const std::string& name) {
    const auto found = m_origins.find(keyOf(name));
    if (found == m_origins.end())
        return kFolderOrigin;
    std::string origin = found->second;
    m_origins.erase(found);
    m_companions.erase(keyOf(name));
    return origin;
}

} // namespace tyx
