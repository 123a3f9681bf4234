#include "report/work_folder.h"

#include "common/files.h"

#include <cstdlib>
#include <filesystem>

namespace tyx {

WorkFolder::WorkFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = JoinPath(parent, prefix + "XXXXXX");
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

WorkFolder::~WorkFolder() {
    // remove_all removes a link found inside as a link: nothing outside the folder is touched.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

} // namespace tyx
