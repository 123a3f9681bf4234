#pragma once

#include <string>

namespace tyx {

// A folder made fresh for one job inside parent (mkdtemp: a new name, mode 0700), removed with all it
// holds when the object goes: the members of one unpacked report, or the work files of one run.
class WorkFolder {
public:
    // The folder is named prefix followed by six random characters; path() is "" when none can be made.
    WorkFolder(const std::string& parent, const std::string& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace tyx
