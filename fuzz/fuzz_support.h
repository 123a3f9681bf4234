#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tyx::fuzz {

// What separates the files of an input that holds more than one (a table and a report, a data file
// and its template). Seeds put it on a line of its own.
inline constexpr std::string_view kFileSeparator = "\n###\n";

// The fuzzer's input as bytes.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of the fuzzing process's own under the system's temporary directory, removed at exit. The
// readers under test work on files, so each input is written here and the folder is emptied between
// inputs: nothing one input leaves behind can change how the next one runs.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The full path of name inside the folder.
    std::string file(std::string_view name) const;
    // Writes bytes to name inside the folder (replacing it) and returns its full path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // Removes everything inside the folder.
    void clear() const;

private:
    std::string m_path;
};

// The input cut at every separator into at most maxPieces pieces (the last one keeps the rest).
std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator,
                                         std::size_t maxPieces);

} // namespace tyx::fuzz
