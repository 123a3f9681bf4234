/*
 * Implements the temporary folder and the paths of built programs and fixture data. The folder's
 * name comes from mkdtemp, which replaces the six X characters with a unique suffix and creates
 * the folder; file, write and writeBytes build paths inside it, and fileNames lists its entries.
 */
#include "fakes/test_support.h"

#include "common/files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace tyx::test {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tyx-test-XXXXXX").string();
    // If mkdtemp fails, m_path stays empty and the destructor removes nothing.
    if (const char* made = ::mkdtemp(pattern.data()))
        m_path = made;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Errors go into ignored, so removal never throws out of the destructor.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const {
    return JoinPath(m_path, name);
}

std::vector<std::string> TemporaryFolder::fileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // The names are sorted because directory_iterator yields them in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TemporaryFolder::write(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return writeBytes(name, bytes);
}

std::string TemporaryFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    WriteFileBytes(path, bytes);
    return path;
}

std::string BinDirectory() {
    return TYX_BIN_DIR;
}

std::string DataFile(const std::string& name) {
    return JoinPath(TYX_TEST_DATA, name);
}

} // namespace tyx::test
