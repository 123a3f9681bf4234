#pragma once

#include "viewer/viewer_controller.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tyx {

// The find bar at the bottom of the viewer: the text, match case, from the first page, previous and
// next buttons, a line telling how the last find went, and a close button. It leaves the page usable
// while it is open. Enter finds the next page with a match, Shift+Enter the previous one, Esc closes it.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar with its text selected and the keyboard in it.
    void open();
    // What the fields ask for. From the first page holds for one find only: taking it clears the box.
    FindRequest takeRequest(bool backward);
    void showResult(const FindResult& result);
    // Forgets the result line, as for a report just opened.
    void clearResult();
    QLineEdit* textField() const { return m_text; }
    QString resultText() const;

signals:
    void findRequested(bool backward);
    // Esc or the close button hid the bar.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeBar();

    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_fromFirstPage;
    QLabel* m_result;
};

} // namespace tyx
