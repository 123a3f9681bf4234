/*
 * Loads and encodes the scrambled message table. Each stored line is unscrambled with a key that
 * rotates once per line, so line order matters: a line can only be read with the key left by all
 * the lines before it. The process-wide table is a function-local static that Message reads.
 */
#include "common/language.h"

#include "common/line_reader.h"
#include "common/scramble.h"
#include "common/text.h"

#include <cstdlib>

namespace tyx {

namespace {

// Built from single digits so the key does not stand in the binary as one string.
constexpr char kKeyDigits[] = {'4', '7', '1', '9', '2', '5', '3'};

// A number outside the table gets a reference to this one empty string, so message can return a
// reference in every case.
const std::string kEmpty;

} // namespace

std::string LanguageKey() {
    // An empty TYX_LANGUAGE_KEY counts as unset.
    if (const char* override = std::getenv("TYX_LANGUAGE_KEY"); override && *override)
        return override;
    return std::string(std::begin(kKeyDigits), std::end(kKeyDigits));
}

bool LanguageTable::load(const std::string& path, const std::string& key, int highest) {
    LineReader reader(path);
    if (!reader.isOpen())
        return false;
    std::vector<std::string> entries(static_cast<std::size_t>(highest) + 1);
    std::string rotating = key;
    std::string line;
    while (reader.next(line)) {
        const std::string plain = Unscramble(Trim(line), rotating);
        // The key rotates after every line, as ScrambleLanguageLines does when it encodes.
        rotating = RotateKey(rotating);
        if (plain.size() < 4)
            return false;
        // The first three characters give the number, and the fourth is skipped. For example, the
        // plain line "012 Text" puts "Text" at entry 12.
        const double number = NumberValue(plain.substr(0, 3));
        if (number < 0 || number > highest)
            return false;
        entries[static_cast<std::size_t>(number)] = plain.substr(4);
    }
    // The table is replaced only once every line has passed, so a failed load leaves the earlier
    // entries in place.
    m_entries = std::move(entries);
    return true;
}

const std::string& LanguageTable::message(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= m_entries.size())
        return kEmpty;
    return m_entries[static_cast<std::size_t>(number)];
}

void LanguageTable::set(int number, std::string text) {
    if (number < 0)
        return;
    if (static_cast<std::size_t>(number) >= m_entries.size())
        m_entries.resize(static_cast<std::size_t>(number) + 1);
    m_entries[static_cast<std::size_t>(number)] = std::move(text);
}

std::vector<std::string> ScrambleLanguageLines(const std::vector<std::string>& plainLines, std::string key) {
    std::vector<std::string> stored;
    for (const auto& line : plainLines) {
        stored.push_back(Scramble(line, key));
        key = RotateKey(key);
    }
    return stored;
}

std::vector<std::string> UnscrambleLanguageLines(const std::vector<std::string>& storedLines,
                                                 std::string key) {
    std::vector<std::string> plain;
    for (const auto& line : storedLines) {
        plain.push_back(Unscramble(line, key));
        key = RotateKey(key);
    }
    return plain;
}

LanguageTable& ProcessLanguage() {
    static LanguageTable table;
    return table;
}

const std::string& Message(Msg id) {
    return ProcessLanguage().message(static_cast<int>(id));
}

std::string LanguageErrorText(const std::string& path) {
    return std::string(kLanguageErrorText) + "\n" + path;
}

} // namespace tyx
