/*
 * Finds a key's value among the first lines of a file: KeyFile keeps those lines, and value tries
 * MatchKeyLine on each in order and trims the first match.
 */
#include "common/read_key.h"

#include "common/line_reader.h"
#include "common/text.h"

namespace tyx {

bool MatchKeyLine(const std::string& rawLine, const std::string& upperKey, std::string& value) {
    const std::string line = Trim(rawLine);
    if (!line.empty() && line[0] == '#')
        return false;
    // Trace for key NAME: "Name==x" skips the second "=" and gives "x"; "a=b" returns false at
    // "b"; "Name=" gives "" yet true; a line without "=" ends in ReadingKey and is false.
    enum class State { ReadingKey, AfterEquals, ValueFound, InValue };
    State state = State::ReadingKey;
    std::string keyText;
    value.clear();
    for (const char c : line) {
        switch (state) {
        case State::ReadingKey:
            if (c != '=')
                keyText += c;
            else
                state = ToUpper(keyText) == upperKey ? State::ValueFound : State::AfterEquals;
            break;
        case State::AfterEquals:
            return false;
        case State::ValueFound:
            if (c != '=') {
                value += c;
                state = State::InValue;
            }
            break;
        case State::InValue:
            value += c;
            break;
        }
    }
    return state == State::ValueFound || state == State::InValue;
}

KeyFile::KeyFile(const std::string& path) {
    LineReader reader(path);
    std::string line;
    // Stops after kKeyLinesSearched lines or at the reader's end, whichever comes first.
    for (int count = 0; count < kKeyLinesSearched && reader.next(line); ++count)
        m_lines.push_back(line);
}

std::string KeyFile::value(const std::string& key) const {
    const std::string upperKey = ToUpper(key);
    std::string value;
    for (const std::string& line : m_lines)
        if (MatchKeyLine(line, upperKey, value))
            return Trim(value);
    return {};
}

std::string ReadKey(const std::string& path, const std::string& key) {
    return KeyFile(path).value(key);
}

} // namespace tyx
