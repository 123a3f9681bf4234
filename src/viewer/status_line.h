#pragma once

#include <string>

namespace tyx {

class ViewerView;

// The text of the viewer's status panel, kept here instead of being read back from the window, with
// whether it tells the report's page count: once counting the pages ahead reaches the end, only such a
// text is shown again with the count.
class StatusLine {
public:
    // What the panel shows, to be put back after a text of the moment.
    struct Shown {
        std::string text;
        bool tellsPageCount = false;
        bool passing = false; // the result of an action, which gives way to the page after a while
    };

    explicit StatusLine(ViewerView& view) : m_view(view) {}
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Shows a text that says nothing of the page count.
    void show(const std::string& text) { put({text, false}); }
    // Shows a text that tells the page count as far as it is known.
    void showPageCount(const std::string& text) { put({text, true}); }
    // Shows the result of an action ("Saved to …"): the view calls statusPassed() after a while, and
    // the page's text returns unless something else was shown meanwhile.
    void showResult(const std::string& text) { put({text, false, true}); }
    void put(const Shown& shown);
    const Shown& shown() const { return m_shown; }

private:
    ViewerView& m_view;
    Shown m_shown;
};

// Shows a text while a long action runs, and puts back what the panel showed before.
class StatusWhile {
public:
    StatusWhile(StatusLine& status, const std::string& text) : m_status(status), m_kept(status.shown()) {
        m_status.show(text);
    }
    ~StatusWhile() { m_status.put(m_kept); }
    StatusWhile(const StatusWhile&) = delete;
    StatusWhile& operator=(const StatusWhile&) = delete;

private:
    StatusLine& m_status;
    StatusLine::Shown m_kept;
};

} // namespace tyx
