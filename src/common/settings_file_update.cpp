#include "common/settings_file_update.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/read_key.h"
#include "common/settings.h"
#include "common/text.h"

#include <set>
#include <vector>

namespace tyx {

namespace {

struct Line {
    std::string text;
    std::string end; // "\n", "\r\n", "\r", or "" for a last line without one
};

// The lines of file, cut where ReadKey cuts them: at LF, CR LF or a lone CR.
std::vector<Line> SplitLines(std::string_view file) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t stop = file.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.push_back({std::string(file.substr(start)), ""});
            break;
        }
        const std::size_t endLength = file.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(
            {std::string(file.substr(start, stop - start)), std::string(file.substr(stop, endLength))});
        start = stop + endLength;
    }
    return lines;
}

// The upper-case key a setting line sets, as ReadKey matches it; "" for comments and other lines.
std::string LineKey(const std::string& text) {
    const std::string line = Trim(text);
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos)
        return {};
    return ToUpper(line.substr(0, equals));
}

} // namespace

std::string UpdatedSettingsFile(std::string_view file, const Settings& settings, const Clock& clock) {
    std::vector<Line> lines = SplitLines(file);
    const std::vector<std::string> keys = KnownSettingKeys();
    const std::set<std::string> known(keys.begin(), keys.end());
    const std::string stamp = "#" + Message(Msg::LastSaved);
    const LocalTime now = clock.now();
    std::set<std::string> written;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& text = lines[i].text;
        if (stamp.size() > 1 && Trim(text).starts_with(stamp)) {
            text = stamp + DateText(now) + " " + TimeText(now);
            continue;
        }
        // Only the first line of a key within the lines ReadKey reads holds the value the program has; a
        // key further down, a second line of a key and a key the program does not know are the user's.
        const std::string key =
            i < static_cast<std::size_t>(kKeyLinesSearched) ? LineKey(text) : std::string();
        if (!known.contains(key) || !written.insert(key).second)
            continue;
        text = text.substr(0, text.find('=') + 1) + settings.get(key);
    }

    const std::string newline = lines.empty() || lines.front().end.empty() ? "\n" : lines.front().end;
    std::vector<Line> added;
    for (const std::string& key : keys)
        // An empty value reads the same as a missing key: it needs no line.
        if (!written.contains(key) && !settings.get(key).empty())
            added.push_back({key + "=" + settings.get(key), newline});
    auto at = lines.end();
    if (!lines.empty() && Trim(lines.back().text) == "#EOF")
        --at;
    else if (!lines.empty() && lines.back().end.empty())
        lines.back().end = newline;
    lines.insert(at, added.begin(), added.end());

    std::string result;
    for (const Line& line : lines)
        result += line.text + line.end;
    return result;
}

} // namespace tyx
