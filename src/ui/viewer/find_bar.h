#pragma once

#include "viewer/viewer_controller.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tyx {

// The find bar at the bottom of the viewer: the text, match case, from the first page, previous and
// next buttons, a line telling how the last find went, and a close button. It leaves the page usable
// while it is open. Enter finds the next match, Shift+Enter the previous one, Esc closes it.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar with its text selected and the keyboard in it.
    void open();
    // What the fields ask for. From the first page holds for one find only: taking it clears the box.
    FindRequest takeRequest(bool backward);
    // How the find went: for a match found, position ("3 of 17"); else why nothing was found.
    void showResult(const FindResult& result, const std::string& position);
    // The position of the current match, as the count of matches grows.
    void showPosition(const std::string& position);
    // Forgets the result line, as for a report just opened.
    void clearResult();
    QLineEdit* textField() const { return m_text; }
    // The whole result line, before it is elided to the bar's width.
    QString resultText() const { return m_resultText; }
    // Hides the bar, as Esc or its close button does.
    void closeBar();

signals:
    void findRequested(bool backward);
    // Esc or the close button hid the bar.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setResultText(const QString& text);
    void elideResult();

    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_fromFirstPage;
    QLabel* m_result;
    QString m_resultText;
};

} // namespace tyx
