#pragma once

#include <string>

namespace tyx {

class UserDialogs;

// The text of a problem: message, a blank and what it concerns (a command or a variable), then two line
// breaks and message hint when one is given (hint 0: none).
std::string ProblemText(int message, const std::string& subject, int hint = 0);

// Shows problems of report content. Language problems (bad values, unknown commands, missing
// variables) can be silenced for the rest of a document by answering Yes; a command the surface could
// not carry out is always shown.
class ProblemReporter {
public:
    explicit ProblemReporter(UserDialogs& dialogs) : m_dialogs(dialogs) {}

    // A new document shows problems again (the viewer); the console passes false: it shows none.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // The text, two line breaks and message 208 as a Yes/No question; Yes silences further problems.
    void ReportProblem(const std::string& text);
    // The warning box of a failed command: the command as written, separator (". " on screen, ": " on
    // paper) and message 207, titled with message 0.
    void commandFailed(const std::string& command, const std::string& separator);

private:
    UserDialogs& m_dialogs;
    bool m_enabled = true;
};

} // namespace tyx
