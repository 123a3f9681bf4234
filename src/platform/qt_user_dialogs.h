#pragma once

#include "common/user_dialogs.h"

class QWidget;

namespace tyx {

// Message boxes. Without a screen to show them on (the offscreen platform of servers and tests) the
// text goes to standard error and a question is answered No, so nothing waits for a click that never
// comes. Errors go to standard error with a screen too.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(MessageIcon icon, const std::string& title, const std::string& text) override;
    bool askYesNo(MessageIcon icon, const std::string& title, const std::string& text) override;
    // Headless: Cancel, so nothing is done that nobody chose.
    Answer askYesNoCancel(MessageIcon icon, const std::string& title, const std::string& text) override;
    // Headless: Cancel, as above.
    Answer askSaveChanges(const std::string& title, const std::string& text) override;

private:
    QWidget* m_parent;
};

// True when the application runs without a visible screen.
bool IsHeadless();

} // namespace tyx
