#pragma once

#include "common/line_reader.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// A line of the preamble that holds "=": the key before its first "=" and the value after it, as written.
struct PreambleEntry {
    std::string key;
    std::string value;

    bool operator==(const PreambleEntry&) const = default;
};

// What the readers of a report want from its preamble, the lines before its first "[HEADER]" line.
struct ReportPreamble {
    std::vector<PreambleEntry> entries; // in order
    // From the first CONVERSION line: the text between its first and second "=", trimmed and
    // upper-cased ("" when it names none).
    std::optional<std::string> conversionTable;
};

// The key a preamble line sets: its text before the first "=" (the whole line without one), untrimmed.
std::string_view PreambleKey(std::string_view line);
// The table a CONVERSION line names, trimmed and upper-cased; nothing for any other line. The key is
// CONVERSION in any case, with no blank before or after it.
std::optional<std::string> ConversionTableOf(std::string_view line);
// True for the "[HEADER]" line that ends the preamble: any case, blanks around it allowed.
bool EndsPreamble(std::string_view line);

// Gathers a preamble from a report's lines, for a reader that goes through them anyway.
class PreambleCollector {
public:
    // Takes the next line; false once the preamble has ended (its "[HEADER]" line is not taken).
    bool line(std::string_view text);
    const ReportPreamble& preamble() const { return m_preamble; }

private:
    ReportPreamble m_preamble;
    bool m_ended = false;
};

// Reads the preamble of the report at path, looking at no more than maxLines lines (the "[HEADER]" line
// included), each cut to maxLineBytes. Empty when the file cannot be read.
ReportPreamble ReadPreamble(const std::string& path,
                            std::size_t maxLines = std::numeric_limits<std::size_t>::max(),
                            std::size_t maxLineBytes = kMaxLineBytes);

} // namespace tyx
