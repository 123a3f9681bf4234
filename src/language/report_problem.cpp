#include "language/report_problem.h"

#include "common/language.h"
#include "common/user_dialogs.h"

namespace tyx {

std::string ProblemText(int message, const std::string& subject, int hint) {
    std::string text = Message(message) + " " + subject;
    if (hint != 0)
        text += "\n\n" + Message(hint);
    return text;
}

void ProblemReporter::ReportProblem(const std::string& text) {
    if (!m_enabled)
        return;
    if (m_dialogs.askYesNo(MessageIcon::Error, Message(0), text + "\n\n" + Message(208)))
        m_enabled = false;
}

void ProblemReporter::commandFailed(const std::string& command, const std::string& separator) {
    m_dialogs.showMessage(MessageIcon::Warning, Message(0), command + separator + Message(207));
}

} // namespace tyx
