#pragma once

#include <string>
#include <vector>

namespace tyx {

// The files opened last, newest first, as a viewer's Open menu lists them: a file opened again moves to
// the top, and the oldest falls off beyond the limit.
class RecentFiles {
public:
    static constexpr std::size_t kLimit = 10;

    explicit RecentFiles(std::vector<std::string> paths = {});

    void add(const std::string& path);
    void remove(const std::string& path);
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

} // namespace tyx
