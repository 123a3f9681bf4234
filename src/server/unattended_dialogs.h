#pragma once

#include "common/user_dialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace tyx {

// The dialogs of a print server that nobody sits in front of: a message is never a box that waits for
// a click. Each one is told to the listener (the status text and the log) and kept as a note of the
// report being worked on; a question is answered No, the answer that starts nothing and keeps every file.
class UnattendedDialogs : public UserDialogs {
public:
    // At most this many notes are kept per report: a report with a problem on every line would
    // otherwise grow its log line without end.
    static constexpr std::size_t kMaximumNotes = 5;

    void setListener(std::function<void(const std::string&)> listener) { m_listener = std::move(listener); }

    void showMessage(MessageIcon icon, const std::string& title, const std::string& text) override;
    bool askYesNo(MessageIcon icon, const std::string& title, const std::string& text) override;

    // The notes since the last call, oldest first; a last note counts those left out.
    std::vector<std::string> takeNotes();

private:
    void note(const std::string& text);

    std::function<void(const std::string&)> m_listener;
    std::vector<std::string> m_notes;
    std::size_t m_leftOut = 0;
};

} // namespace tyx
