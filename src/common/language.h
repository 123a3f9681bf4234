#pragma once

#include "common/message_id.h"

#include <string>
#include <vector>

namespace tyx {

// Highest message number each program loads. Both read the one TYX.LNG, numbered up to 499.
constexpr int kTyxMessageCount = 499;
constexpr int kConnectMessageCount = 499;

// The fixed texts shown when the language file itself is unusable (no table exists at that point).
constexpr const char* kLanguageErrorTitle = "Error loading";
constexpr const char* kLanguageErrorText = "Tyx.lng file doesn't exist or is corrupted. Program won't start.";
// The fixed text and, on a line of its own, the file that was looked for.
std::string LanguageErrorText(const std::string& path);

// The seven-digit key the language file is scrambled with: the program's own constant, unless the
// environment variable TYX_LANGUAGE_KEY names another.
std::string LanguageKey();

// Message texts indexed by number; a number the file does not hold is "".
class LanguageTable {
public:
    // Reads a scrambled language file; false when it is missing, unreadable or corrupt (a line shorter
    // than four characters, a number outside 0..highest). A later line with the same number wins.
    bool load(const std::string& path, const std::string& key, int highest);
    const std::string& message(int number) const;
    void set(int number, std::string text);

private:
    std::vector<std::string> m_entries;
};

// Encodes plain lines ("NNN text") into the stored form, one scrambled line each, with the key rotating.
std::vector<std::string> ScrambleLanguageLines(const std::vector<std::string>& plainLines, std::string key);
// The reverse: stored lines back to their plain form.
std::vector<std::string> UnscrambleLanguageLines(const std::vector<std::string>& storedLines,
                                                 std::string key);

// The process-wide table the programs load at start-up.
LanguageTable& ProcessLanguage();
// A message of the process-wide table.
const std::string& Message(Msg id);

} // namespace tyx
