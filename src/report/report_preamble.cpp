/*
 * Reads the lines before the [HEADER] marker as KEY=value entries and notes the first CONVERSION
 * table named there.
 */
#include "report/report_preamble.h"

#include "common/text.h"
#include "report/line_view.h"

namespace tyx {

std::string_view PreambleKey(std::string_view line) {
    // With no '=' in the line, the whole line is the key, which is how line() skips lines that
    // hold no value.
    return line.substr(0, line.find('='));
}

std::optional<std::string> ConversionTableOf(std::string_view line) {
    if (!EqualsNoCase(PreambleKey(line), "CONVERSION"))
        return std::nullopt;
    // Takes the second '='-separated field, trimmed and upper-cased.
    return ToUpper(Trim(NthField(line, 2, "=")));
}

bool EndsPreamble(std::string_view line) {
    return IsMarkerLine(line, "[HEADER]");
}

bool PreambleCollector::line(std::string_view text) {
    // Once [HEADER] has been seen, every later line is refused as well.
    m_ended = m_ended || EndsPreamble(text);
    if (m_ended)
        return false;
    if (!m_preamble.conversionTable)
        m_preamble.conversionTable = ConversionTableOf(text);
    if (const std::string_view key = PreambleKey(text); key.size() < text.size())
        m_preamble.entries.push_back({std::string(key), std::string(text.substr(key.size() + 1))});
    return true;
}

ReportPreamble ReadPreamble(const std::string& path, std::size_t maxLines, std::size_t maxLineBytes) {
    PreambleCollector collector;
    LineReader reader(path, maxLineBytes);
    std::string line;
    for (std::size_t count = 0; count < maxLines && reader.next(line); ++count)
        if (!collector.line(line))
            break;
    return collector.preamble();
}

} // namespace tyx
