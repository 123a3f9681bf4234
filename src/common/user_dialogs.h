#pragma once

#include <string>

namespace tyx {

enum class MessageIcon { Information, Warning, Error, Question };
enum class Answer { Yes, No, Cancel };

// What the logic asks of the person in front of the program. The windows answer with message boxes;
// tests answer from a script. The logic never ends the program itself: it asks, then returns.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A message box with one OK button.
    virtual void showMessage(MessageIcon icon, const std::string& title, const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(MessageIcon icon, const std::string& title, const std::string& text) = 0;
    // A Yes/No/Cancel question. Where nobody can cancel it is asked as Yes/No.
    virtual Answer askYesNoCancel(MessageIcon icon, const std::string& title, const std::string& text) {
        return askYesNo(icon, title, text) ? Answer::Yes : Answer::No;
    }
    // Whether to save changes before they go: Yes saves, No discards them, Cancel (and Esc) keeps them
    // and what was about to happen does not. The windows name the buttons Save, Discard and Cancel.
    virtual Answer askSaveChanges(const std::string& title, const std::string& text) {
        return askYesNoCancel(MessageIcon::Question, title, text);
    }
};

} // namespace tyx
