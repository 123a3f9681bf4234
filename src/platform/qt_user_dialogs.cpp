/*
 * Shows the program's message boxes and questions with QMessageBox. Each box is built on the stack
 * with the stored parent and run modally by exec. Every method asks IsHeadless first: on the
 * offscreen or minimal platform, the title and text go to standard error as "title: text", and a
 * question returns its cautious answer without showing a box. Errors go to standard error even
 * when there is a screen. Each title and text is turned into a QString by FromReportText.
 */
#include "platform/qt_user_dialogs.h"

#include "platform/qt_text.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace tyx {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value the switch does not name; the box then shows no icon.
    return QMessageBox::NoIcon;
}

void WriteToStandardError(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace

bool IsHeadless() {
    const QString platform = QGuiApplication::platformName();
    // Any other platform name, an empty one included, counts as a screen.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void QtUserDialogs::showMessage(MessageIcon icon, const std::string& title, const std::string& text) {
    // An error is said on standard error as well: a program started as a service or from a script has
    // nobody to read a box, and its log keeps the reason.
    if (IsHeadless() || icon == MessageIcon::Error)
        WriteToStandardError(title, text);
    if (IsHeadless())
        return;
    QMessageBox box(ToQtIcon(icon), FromReportText(title), FromReportText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtUserDialogs::askYesNo(MessageIcon icon, const std::string& title, const std::string& text) {
    if (IsHeadless()) {
        WriteToStandardError(title, text);
        return false;
    }
    QMessageBox box(ToQtIcon(icon), FromReportText(title), FromReportText(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // The questions guard commands, disclosures and deletions: a reflexive Enter must do none of them.
    box.setDefaultButton(QMessageBox::No);
    // Anything exec returns but Yes counts as No, however the box was closed.
    return box.exec() == QMessageBox::Yes;
}

Answer QtUserDialogs::askYesNoCancel(MessageIcon icon, const std::string& title, const std::string& text) {
    if (IsHeadless()) {
        WriteToStandardError(title, text);
        return Answer::Cancel;
    }
    QMessageBox box(ToQtIcon(icon), FromReportText(title), FromReportText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    // Enter then picks Cancel, and anything exec returns but Yes or No falls to Cancel below.
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

Answer QtUserDialogs::askSaveChanges(const std::string& title, const std::string& text) {
    if (IsHeadless()) {
        WriteToStandardError(title, text);
        return Answer::Cancel;
    }
    QMessageBox box(QMessageBox::Question, FromReportText(title), FromReportText(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    // The standard buttons' own labels are replaced by the program's message texts for Save,
    // Discard and Cancel.
    box.button(QMessageBox::Save)->setText(MessageText(Msg::Save));
    box.button(QMessageBox::Discard)->setText(MessageText(Msg::Discard));
    box.button(QMessageBox::Cancel)->setText(MessageText(Msg::Cancel));
    // Enter saves and Escape cancels. Save maps to Yes and Discard to No, and any other way of
    // closing the box gives Cancel.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Yes;
    case QMessageBox::Discard:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace tyx
