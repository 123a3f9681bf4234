#pragma once

#include "common/shell.h"

#include <map>
#include <string>

namespace tyx {

class UserDialogs;

// The shell that a report's EXEC commands and links reach in the viewer. A report may come from
// anyone, so a web or mail address ("http://", "https://", "mailto:") opens through the desktop at
// once, while anything else (a program, a local file) opens only after the user agreed in a box that
// shows it. The answer, Yes or No, holds for the open report, so a page shown again asks no more.
class ConfirmingShell : public Shell {
public:
    ConfirmingShell(Shell& desktop, UserDialogs& dialogs);

    void openTarget(const std::string& target) override;
    // Another report was opened: its targets are asked about anew.
    void forgetAnswers() { m_answers.clear(); }

private:
    bool agreed(const std::string& target);

    Shell& m_desktop;
    UserDialogs& m_dialogs;
    std::map<std::string, bool> m_answers; // target as written -> Yes
};

} // namespace tyx
