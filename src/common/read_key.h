#pragma once

#include <string>
#include <vector>

namespace tyx {

// ReadKey looks at this many lines of a file; a key further down is never seen.
inline constexpr int kKeyLinesSearched = 100;

// The value of key in the settings file or report preamble at path, trimmed, or "" when the key is not
// in the first 100 lines (or the file cannot be read). Keys match without regard to case but with regard
// to blanks; the first match wins; "=" characters right after the key's "=" are skipped.
std::string ReadKey(const std::string& path, const std::string& key);

// The lines of a file that ReadKey looks at, read once for a reader of many keys.
class KeyFile {
public:
    explicit KeyFile(const std::string& path);
    // What ReadKey(path, key) gives.
    std::string value(const std::string& key) const;

private:
    std::vector<std::string> m_lines;
};

// The same matching applied to one line: true and the value (untrimmed) when the line sets key.
bool MatchKeyLine(const std::string& line, const std::string& upperKey, std::string& value);

} // namespace tyx
