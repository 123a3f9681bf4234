#pragma once

#include "common/message_id.h"

#include <optional>
#include <string>

namespace tyx {

class UserDialogs;

// The text of a problem: message, a blank and what it concerns (a command or a variable), then two line
// breaks and message hint when one is given.
std::string ProblemText(Msg message, const std::string& subject, std::optional<Msg> hint = std::nullopt);

// Shows problems of report content. Language problems (bad values, unknown commands, missing
// variables) can be silenced for the rest of a document by answering Yes; a command the surface could
// not carry out is always shown.
class ProblemReporter {
public:
    explicit ProblemReporter(UserDialogs& dialogs) : m_dialogs(dialogs) {}

    // A new document shows problems again (the viewer); the console passes false: it shows none.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // The text, two line breaks and Msg::WantToStopShowingReport as a Yes/No question; Yes silences further
    // problems.
    void reportProblem(const std::string& text);
    // The warning box of a failed command: the command as written, separator (". " on screen, ": " on
    // paper) and Msg::CommandCouldNotBeCarried, titled with Msg::ProgramName.
    void commandFailed(const std::string& command, const std::string& separator);

private:
    UserDialogs& m_dialogs;
    bool m_enabled = true;
};

} // namespace tyx
