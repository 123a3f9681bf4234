#include "viewer/recent_files.h"

#include <algorithm>

namespace tyx {

RecentFiles::RecentFiles(std::vector<std::string> paths) {
    // Stored lists may hold repeats, empty entries or too many: each path once, as added last first.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        if (!path->empty())
            add(*path);
}

void RecentFiles::add(const std::string& path) {
    remove(path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kLimit)
        m_paths.resize(kLimit);
}

void RecentFiles::remove(const std::string& path) {
    std::erase(m_paths, path);
}

} // namespace tyx
