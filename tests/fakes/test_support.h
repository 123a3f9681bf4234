#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tyx::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    // Full path of name inside the folder.
    std::string file(const std::string& name) const;
    // Writes lines joined by "\r\n" (each line ended) and returns the full path.
    std::string write(const std::string& name, const std::vector<std::string>& lines) const;
    // The names of the files in the folder, sorted.
    std::vector<std::string> fileNames() const;
    // Writes bytes as they are and returns the full path.
    std::string writeBytes(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// The folder of the built programs (TYX.LNG, TYX.INI, tyx, tyxrender).
std::string BinDirectory();
// A fixture file of tests/data.
std::string DataFile(const std::string& name);

} // namespace tyx::test
