/*
 * Collects a report's layout from lines fed in file order, with finish called once after the last
 * line. Markers and encoding are tracked on every line; everything else is collected only until a
 * conversion table is found. Sections run from preamble to header to after-header, while records
 * follow the first [DATA] on their own.
 */
#include "report/layout_collector.h"

#include "common/text.h"
#include "report/line_view.h"
#include "report/report_preamble.h"

namespace tyx {

namespace {

bool IsMarker(std::string_view trimmed, std::string_view marker) {
    return !trimmed.empty() && trimmed.front() == '[' && IsMarkerLine(trimmed, marker);
}

} // namespace

LayoutCollector::LayoutCollector(const std::string& preamblePath, bool scanConversion)
    : m_preamble(preamblePath), m_scanConversion(scanConversion) {}

void LayoutCollector::line(std::string_view text, std::uint64_t offset) {
    const std::string_view trimmed = TrimmedView(text);
    const bool headerMarker = IsMarker(trimmed, "[HEADER]");
    const bool dataMarker = IsMarker(trimmed, "[DATA]");
    m_layout.hasHeaderMarker = m_layout.hasHeaderMarker || headerMarker;
    m_layout.hasDataMarker = m_layout.hasDataMarker || dataMarker;
    // Line ends are ASCII, so the file is valid UTF-8 exactly when each of its lines is.
    if (m_layout.encoding == TextEncoding::Utf8 && !IsValidUtf8(text))
        m_layout.encoding = TextEncoding::Windows1252;
    // After a conversion table is found, only markers and encoding are still tracked.
    if (!m_collecting)
        return;
    if (text.size() > kMaxLineLength)
        m_layout.hasLongLine = true;

    switch (m_section) {
    case Section::Preamble:
        if (m_scanConversion && !headerMarker) {
            m_layout.conversionTable = ConversionTableOf(text);
            if (m_layout.conversionTable) {
                m_collecting = false;
                return;
            }
        }
        m_preamble.write(text);
        if (!trimmed.empty() && trimmed.front() == '$')
            m_layout.variables.addDefinition(std::string(text));
        if (headerMarker)
            m_section = Section::Header;
        break;
    case Section::Header:
        m_layout.headerLines.emplace_back(text);
        // The header ends at [DATA] or at its 199th line, so a header without [DATA] stops
        // growing.
        if (dataMarker || m_layout.headerLines.size() == kMaxHeaderLines)
            m_section = Section::AfterHeader;
        break;
    case Section::AfterHeader:
        break;
    }

    // This is checked before m_dataStarted is set, so the first [DATA] adds only a blank record; a
    // later one adds a line and then a blank.
    if (m_dataStarted)
        m_layout.records.addLine(offset);
    if (dataMarker) {
        m_layout.records.addBlank();
        m_dataStarted = true;
    }
}

bool LayoutCollector::finish() {
    // Once collecting has stopped the records are partial, so no END_OF_FILE is added.
    if (m_collecting)
        m_layout.records.addEnd();
    return m_preamble.close();
}

} // namespace tyx
