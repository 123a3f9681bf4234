#pragma once

#include "common/line_writer.h"
#include "common/utf8_text.h"
#include "language/variable_table.h"
#include "report/include_expansion.h"
#include "report/record_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tyx {

// A page header holds at most this many lines, its "[DATA]" line included.
inline constexpr std::size_t kMaxHeaderLines = 199;
// No line of a report may be longer.
inline constexpr std::size_t kMaxLineLength = 500;

// What one reading of a report copy tells the loader.
struct ReportLayout {
    bool hasHeaderMarker = false;
    bool hasDataMarker = false;
    std::optional<std::string> conversionTable; // as ConversionTableOf reads the first CONVERSION line
    bool hasLongLine = false;
    TextEncoding encoding = TextEncoding::Utf8; // Windows1252 once a line is not valid UTF-8
    VariableTable variables;
    std::vector<std::string> headerLines; // after "[HEADER]", up to and including "[DATA]"
    RecordTable records;
};

// Reads the lines of a report copy in order and collects its layout: the markers, the preamble (every
// line up to and including the first "[HEADER]", written to a preamble copy for ReadKey), its "$"
// variables, the header lines, and the data records, which begin after the first "[DATA]"; a later
// "[DATA]" line is a record followed by one more blank record.
class LayoutCollector : public LineSink {
public:
    // scanConversion: look for a CONVERSION line in the preamble. Once one is found only the markers are
    // collected further, because the copy is read again after its conversion.
    LayoutCollector(const std::string& preamblePath, bool scanConversion);

    void line(std::string_view text, std::uint64_t offset) override;
    // Closes the records with END_OF_FILE and the preamble copy; false when that copy failed.
    bool finish();
    ReportLayout& layout() { return m_layout; }

private:
    enum class Section { Preamble, Header, AfterHeader };

    ReportLayout m_layout;
    LineWriter m_preamble;
    bool m_scanConversion;
    bool m_collecting = true;
    Section m_section = Section::Preamble;
    bool m_dataStarted = false;
};

} // namespace tyx
