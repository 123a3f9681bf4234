/*
 * Builds the viewer's About dialog and opens the help page shipped beside the programs. The dialog
 * stacks the shared heading over a row of four buttons: website and help hand off to the desktop,
 * acknowledgments shows a fixed box, and close accepts the dialog.
 */
#include "ui/viewer/about_box.h"

#include "common/program_directory.h"
#include "platform/qt_text.h"
#include "ui/shared/about_heading.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tyx {

void OpenHelp(QWidget* parent) {
    const QString path = FromReportText(ProgramFile("tyx-help.html"));
    // Holds the first problem found: the file check comes first, so a missing file is never handed
    // to the desktop, and one box at most is shown whichever step failed.
    std::optional<Msg> problem;
    if (!QFileInfo(path).isFile())
        problem = Msg::HelpFileNotFound;
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        problem = Msg::HelpFileCouldNotBe;
    if (problem)
        QMessageBox::warning(parent, MessageText(Msg::Help),
                             MessageText(*problem) + QLatin1Char('\n') + path);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(MessageText(Msg::AboutTyxPrintingSystem));
    QWidget* heading = MakeAboutHeading(QStringLiteral("tyx"), MessageText(Msg::ProgramName),
                                        MessageText(Msg::ProgramDescription));

    auto* website = new QPushButton(MessageText(Msg::Website));
    auto* help = new QPushButton(MessageText(Msg::Help));
    auto* thanks = new QPushButton(MessageText(Msg::Acknowledgments));
    auto* close = new QPushButton(MessageText(Msg::AboutClose));
    connect(website, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(MessageText(Msg::WebsiteAddress))); });
    // Help goes through OpenHelp with the dialog as parent, so its warning box appears over this
    // dialog.
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(this); });
    connect(thanks, &QPushButton::clicked, this, [this] {
        QMessageBox::information(this, MessageText(Msg::Acknowledgments),
                                 tr("Built with Qt, libcurl, libzip and the Liberation fonts."));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    // The braced list fixes the buttons' order from left to right.
    for (auto* button : {website, help, thanks, close})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(buttons);
}

} // namespace tyx
