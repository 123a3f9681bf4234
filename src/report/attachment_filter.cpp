/*
 * Rewrites the picture and sound references of a report, one line at a time, to the names their
 * files are packed under. filter scans a line for command groups between the open and close
 * delimiters, and inside a group it replaces the text after each PIC= or SND= key through
 * memberNameFor. memberNameFor also collects each new reference into m_attachments, which persists
 * across calls. The lines must therefore be filtered in report order for attachments() to list the
 * references by first appearance.
 */
#include "report/attachment_filter.h"

#include "common/text.h"
#include "report/attachment_container.h"

#include <algorithm>

namespace tyx {

AttachmentFilter::AttachmentFilter(std::string openDelimiter, std::string closeDelimiter)
    : m_open(std::move(openDelimiter)), m_close(std::move(closeDelimiter)) {}

bool AttachmentFilter::delimiterAt(const std::string& line, std::size_t position,
                                   const std::string& delimiter) const {
    // An empty delimiter never matches. With an empty open delimiter no group begins, so no
    // reference in the line is rewritten.
    return !delimiter.empty() && line.compare(position, delimiter.size(), delimiter) == 0;
}

std::string AttachmentFilter::memberNameFor(const std::string& reference) {
    // The lookup ignores case. A reference seen before is named from the stored spelling, so
    // "a.bmp" and "A.BMP" both give that entry's member name.
    const auto known = std::find_if(m_attachments.begin(), m_attachments.end(),
                                    [&](const std::string& entry) { return EqualsNoCase(entry, reference); });
    if (known != m_attachments.end())
        return ContainerMemberName(*known);
    // Once kMaxAttachments references are held, a new one is still rewritten but no longer
    // collected.
    if (m_attachments.size() < kMaxAttachments)
        m_attachments.push_back(reference);
    return ContainerMemberName(reference);
}

std::optional<std::string> AttachmentFilter::filter(const std::string& line) {
    if (line.empty())
        return std::nullopt;
    const std::string upper = ToUpper(line);
    // The key test runs on the uppercased copy, so a line with neither key in any case comes back
    // unchanged.
    if (upper.find("PIC=") == std::string::npos && upper.find("SND=") == std::string::npos)
        return line;

    std::string rebuilt;
    bool inGroup = false;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!inGroup && delimiterAt(line, i, m_open)) {
            rebuilt += m_open;
            i += m_open.size();
            inGroup = true;
        } else if (inGroup && delimiterAt(line, i, m_close)) {
            rebuilt += m_close;
            i += m_close.size();
            inGroup = false;
        } else if (inGroup && (upper.compare(i, 4, "PIC=") == 0 || upper.compare(i, 4, "SND=") == 0)) {
            // The key was matched in the uppercased copy, but it is copied from line so its own
            // case is kept.
            rebuilt.append(line, i, 4);
            i += 4;
            // The reference runs to the first ";", "," or close delimiter, which the loop copies next.
            std::size_t end = i;
            while (end < line.size() && line[end] != ';' && line[end] != ',' &&
                   !delimiterAt(line, end, m_close))
                ++end;
            const std::string reference = Trim(std::string_view(line).substr(i, end - i));
            // An empty reference, as in "PIC=;", stays empty and is not collected.
            rebuilt += reference.empty() ? reference : memberNameFor(reference);
            i = end;
        } else {
            rebuilt += line[i++];
        }
    }
    return rebuilt;
}

} // namespace tyx
