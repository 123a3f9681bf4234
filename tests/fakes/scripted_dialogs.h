#pragma once

#include "common/user_dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace tyx::test {

// Records every message box and answers questions from a script (No, or Cancel, once the script is
// used up).
class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        MessageIcon icon;
        std::string title;
        std::string text;
        bool question;
    };

    void showMessage(MessageIcon icon, const std::string& title, const std::string& text) override {
        shown.push_back({icon, title, text, false});
    }
    bool askYesNo(MessageIcon icon, const std::string& title, const std::string& text) override {
        shown.push_back({icon, title, text, true});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    Answer askYesNoCancel(MessageIcon icon, const std::string& title, const std::string& text) override {
        shown.push_back({icon, title, text, true});
        if (threeWayAnswers.empty())
            return Answer::Cancel;
        const Answer answer = threeWayAnswers.front();
        threeWayAnswers.pop_front();
        return answer;
    }

    // Each box shown as "title: text", in order.
    std::vector<std::string> titledTexts() const {
        std::vector<std::string> texts;
        for (const Shown& box : shown)
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<Answer> threeWayAnswers; // Cancel once used up
};

} // namespace tyx::test
