#include "server/unattended_dialogs.h"

#include "common/text.h"

namespace tyx {

namespace {

// A box's text is laid out in lines and paragraphs; a note is one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
            continue;
        }
        line += c;
    }
    return Trim(line);
}

} // namespace

void UnattendedDialogs::note(const std::string& text) {
    const std::string line = OneLine(text);
    if (m_listener)
        m_listener(line);
    if (m_notes.size() < kMaximumNotes)
        m_notes.push_back(line);
    else
        ++m_leftOut;
}

void UnattendedDialogs::showMessage(MessageIcon, const std::string&, const std::string& text) {
    note(text);
}

bool UnattendedDialogs::askYesNo(MessageIcon, const std::string&, const std::string& text) {
    // The question itself, after a blank line, is for someone who could answer it.
    note(text.substr(0, text.find("\n\n")));
    return false;
}

std::vector<std::string> UnattendedDialogs::takeNotes() {
    std::vector<std::string> notes = std::move(m_notes);
    if (m_leftOut > 0)
        notes.push_back("(+" + std::to_string(m_leftOut) + ")");
    m_notes.clear();
    m_leftOut = 0;
    return notes;
}

} // namespace tyx
