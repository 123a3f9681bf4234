#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tyx {

// The line filter of packing: collects the picture and sound files a report refers to (PIC= and SND=
// inside command groups) and rewrites each reference to the member name the file is packed under.
class AttachmentFilter {
public:
    static constexpr std::size_t kMaxAttachments = 500;

    AttachmentFilter(std::string openDelimiter, std::string closeDelimiter);

    // The line as the packed report holds it; nothing for an empty line, which is left out.
    std::optional<std::string> filter(const std::string& line);
    // The references in order of first appearance, each once without regard to case. Every reference
    // that matches one of them is rewritten to that entry's member name, so a file referred to in
    // several spellings is packed once and found under one name.
    const std::vector<std::string>& attachments() const { return m_attachments; }

private:
    std::string memberNameFor(const std::string& reference);
    bool delimiterAt(const std::string& line, std::size_t position, const std::string& delimiter) const;

    std::string m_open;
    std::string m_close;
    std::vector<std::string> m_attachments;
};

} // namespace tyx
