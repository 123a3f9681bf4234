/*
 * Builds problem texts and shows them through the user dialogs: language problems come as a Yes/No
 * question whose Yes turns further reports off, while a failed command always gets a warning box.
 */
#include "language/report_problem.h"

#include "common/language.h"
#include "common/user_dialogs.h"

namespace tyx {

std::string ProblemText(Msg message, const std::string& subject, std::optional<Msg> hint) {
    std::string text = Message(message) + " " + subject;
    if (hint)
        text += "\n\n" + Message(*hint);
    return text;
}

void ProblemReporter::reportProblem(const std::string& text) {
    if (!m_enabled)
        return;
    // Yes clears m_enabled, so every later reportProblem returns at once until setEnabled(true) is
    // called.
    if (m_dialogs.askYesNo(MessageIcon::Error, Message(Msg::ProgramName),
                           text + "\n\n" + Message(Msg::WantToStopShowingReport)))
        m_enabled = false;
}

void ProblemReporter::commandFailed(const std::string& command, const std::string& separator) {
    m_dialogs.showMessage(MessageIcon::Warning, Message(Msg::ProgramName),
                          command + separator + Message(Msg::CommandCouldNotBeCarried));
}

} // namespace tyx
