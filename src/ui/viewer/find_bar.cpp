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

// The result line: how many lines of the page found match, that the search went round, or not found.
std::string ResultText(const FindResult& result) {
    switch (result.outcome) {
    case FindOutcome::Found:
        return ToText(result.matchingLines) + " " + Message(Msg::MatchingLinesOnPage);
    case FindOutcome::FoundAfterWrapping:
        return ToText(result.matchingLines) + " " + Message(Msg::MatchingLinesOnPage) + " - " +
               Message(Msg::WentRoundEndOfReport);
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
    m_fromFirstPage->setChecked(false);
    return request;
}

void FindBar::showResult(const FindResult& result) {
    m_result->setText(FromReportText(ResultText(result)));
}

void FindBar::clearResult() {
    m_result->clear();
}

QString FindBar::resultText() const {
    return m_result->text();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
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
