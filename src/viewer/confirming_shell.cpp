#include "viewer/confirming_shell.h"

#include "common/language.h"
#include "common/text.h"
#include "common/user_dialogs.h"

namespace tyx {

namespace {

// A mail address may carry a subject and a body for the message, nothing more: "attach", "cc" and the
// like would let a report send files or mail elsewhere without the user seeing it.
bool HasOnlyMessageFields(const std::string& mailto) {
    const std::size_t query = mailto.find('?');
    if (query == std::string::npos)
        return true;
    const std::string fields = mailto.substr(query + 1);
    for (int n = 1; n <= FieldCount(fields, "&"); ++n) {
        const std::string field = NthField(fields, n, "&");
        const std::string key = field.substr(0, field.find('='));
        if (!EqualsNoCase(key, "subject") && !EqualsNoCase(key, "body"))
            return false;
    }
    return true;
}

// A web or mail address as a whole: one of the three schemes and no blank or control character, so
// that nothing after the address could be taken as a program's arguments.
bool IsWebOrMailAddress(const std::string& target) {
    const std::string text = Trim(target);
    for (const unsigned char c : text)
        if (c <= ' ' || c == 0x7f)
            return false;
    if (StartsWithNoCase(text, "mailto:"))
        return HasOnlyMessageFields(text);
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
}

} // namespace

ConfirmingShell::ConfirmingShell(Shell& desktop, UserDialogs& dialogs)
    : m_desktop(desktop), m_dialogs(dialogs) {}

bool ConfirmingShell::agreed(const std::string& target) {
    const auto known = m_answers.find(target);
    if (known != m_answers.end())
        return known->second;
    const bool yes = m_dialogs.askYesNo(MessageIcon::Warning, Message(Msg::TyxReportViewer),
                                        Message(Msg::ReportWantsToRunProgram) + "\n\n" + target + "\n\n" +
                                            Message(Msg::AllowAnswerNoUnlessTrust));
    m_answers.emplace(target, yes);
    return yes;
}

void ConfirmingShell::openTarget(const std::string& target) {
    if (IsWebOrMailAddress(target) || agreed(target))
        m_desktop.openTarget(target);
}

} // namespace tyx
