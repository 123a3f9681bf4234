/*
 * Implements the viewer's find bar: it gathers the search fields into a request and shows how the
 * last find went on one elided line. The bar does no finding itself: it emits findRequested with a
 * direction, and its owner then calls takeRequest and later showResult or showPosition. The full
 * result text is kept apart from the label so that each resize can elide it again to the new
 * width.
 */
#include "ui/viewer/find_bar.h"

#include "common/language.h"
#include "common/text.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace tyx {

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow) {
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    return button;
}

// The result line: which match of how many is shown, or how the search ended without one.
std::string ResultText(const FindResult& result, const std::string& position) {
    // Both found outcomes show the position text as given; the other three each pick a fixed
    // message. The trailing return covers a value outside the listed outcomes.
    switch (result.outcome) {
    case FindOutcome::Found:
    case FindOutcome::FoundAfterWrapping:
        return position;
    case FindOutcome::NotFound:
        return Message(Msg::NotFound);
    case FindOutcome::NotFoundToTheEnd:
        return Message(Msg::TextNotFoundFromPage);
    case FindOutcome::Cancelled:
        return Message(Msg::TheSearchWasCancelled);
    }
    return "";
}

} // namespace

FindBar::FindBar(QWidget* parent)
    : QWidget(parent), m_text(new QLineEdit), m_matchCase(new QCheckBox(MessageText(Msg::MatchCase))),
      m_fromFirstPage(new QCheckBox(MessageText(Msg::StartFromFirstPage))), m_result(new QLabel) {
    // The result line must not squeeze the text being typed.
    m_text->setMinimumWidth(240);
    QToolButton* previous = ArrowButton(Qt::UpArrow);
    QToolButton* next = ArrowButton(Qt::DownArrow);
    auto* closeButton = new QToolButton;
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAutoRaise(true);
    connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(true); });
    connect(next, &QToolButton::clicked, this, [this] { emit findRequested(false); });
    connect(closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
    // Enter reads the Shift key at the moment of the press: with Shift held the find goes
    // backward, as the up arrow does.
    connect(m_text, &QLineEdit::returnPressed, this,
            [this] { emit findRequested(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(MessageText(Msg::FindWhat)));
    layout->addWidget(m_text, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_fromFirstPage);
    // However long the result line, the bar never asks the window for more room: the text is elided.
    m_result->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_result->setMinimumWidth(0);
    layout->addWidget(m_result, 1);
    layout->addWidget(closeButton);
}

void FindBar::open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

FindRequest FindBar::takeRequest(bool backward) {
    FindRequest request{ToCoreText(m_text->text()), m_matchCase->isChecked(), m_fromFirstPage->isChecked(),
                        backward};
    // Cleared after the copy is taken, so the next find goes on from the current place unless the
    // box is ticked again.
    m_fromFirstPage->setChecked(false);
    return request;
}

void FindBar::showResult(const FindResult& result, const std::string& position) {
    setResultText(FromReportText(ResultText(result, position)));
}

void FindBar::showPosition(const std::string& position) {
    setResultText(FromReportText(position));
}

void FindBar::clearResult() {
    setResultText({});
}

void FindBar::setResultText(const QString& text) {
    // The full text goes to the tooltip, so an elided line can still be read whole.
    m_resultText = text;
    m_result->setToolTip(text);
    elideResult();
}

void FindBar::elideResult() {
    // Elided to the label's current width, which is only its real width after layout; resizeEvent
    // therefore elides again.
    m_result->setText(m_result->fontMetrics().elidedText(m_resultText, Qt::ElideRight, m_result->width()));
}

void FindBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideResult();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    // Esc is handled here and not passed on, so it closes only the bar.
    if (event->key() == Qt::Key_Escape) {
        closeBar();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindBar::closeBar() {
    hide();
    emit closed();
}

} // namespace tyx
