#include "viewer/model/confirming_shell.h"

#include "common/language.h"
#include "common/text.h"
#include "common/user_dialogs.h"

namespace tyx {

namespace {

// A web or mail address as a whole: one of the three schemes and no blank or control character, so
// that nothing after the address could be taken as a program's arguments.
bool IsWebOrMailAddress(const std::string& target) {
    const std::string text = Trim(target);
    const bool scheme = StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://") ||
                        StartsWithNoCase(text, "mailto:");
    for (const unsigned char c : text)
        if (c <= ' ' || c == 0x7f)
            return false;
    return scheme;
}

} // namespace

ConfirmingShell::ConfirmingShell(Shell& desktop, UserDialogs& dialogs)
    : m_desktop(desktop), m_dialogs(dialogs) {}

bool ConfirmingShell::agreed(const std::string& target) {
    const auto known = m_answers.find(target);
    if (known != m_answers.end())
        return known->second;
    const bool yes = m_dialogs.askYesNo(MessageIcon::Warning, Message(140),
                                        Message(360) + "\n\n" + target + "\n\n" + Message(361));
    m_answers.emplace(target, yes);
    return yes;
}

void ConfirmingShell::OpenTarget(const std::string& target) {
    if (IsWebOrMailAddress(target) || agreed(target))
        m_desktop.OpenTarget(target);
}

} // namespace tyx
