/*
 * Opens the program's help page and builds the About dialog. OpenHelp looks for tyx-help.html in
 * the program's directory and hands it to the desktop's default handler. When the file is missing
 * or could not be opened, it warns and shows the path. AboutBox stacks a version title, a
 * description and a row of four buttons: the help button reuses OpenHelp, the website button opens
 * an address taken from the message table, and Close accepts the dialog.
 */
#include "viewer/about_box.h"

#include "common/program_directory.h"
#include "platform/qt_text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tyx {

void OpenHelp(QWidget* parent) {
    const QString path = FromReportText(ProgramFile("tyx-help.html"));
    int problem = 0;
    // Two separate messages let the warning tell a missing file apart from a handler that refused
    // it; problem stays 0 when the page opened.
    if (!QFileInfo(path).isFile())
        problem = 296;
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        problem = 297;
    if (problem != 0)
        QMessageBox::warning(parent, MessageText(1), MessageText(problem) + QLatin1Char('\n') + path);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(MessageText(191));
    auto* title =
        new QLabel(QStringLiteral("<h2>Tyx Printing System %1</h2>").arg(QStringLiteral(TYX_VERSION)));
    auto* description = new QLabel(MessageText(0));

    // The widgets and the button row get no parent here; the layout set on the dialog reparents
    // them, so the dialog owns and deletes them.
    auto* website = new QPushButton(MessageText(104));
    auto* help = new QPushButton(MessageText(1));
    auto* thanks = new QPushButton(MessageText(2));
    auto* close = new QPushButton(MessageText(105));
    connect(website, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(MessageText(281))); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(this); });
    connect(thanks, &QPushButton::clicked, this, [this] {
        QMessageBox::information(this, MessageText(2),
                                 tr("Built with Qt, libcurl, libzip and the Liberation fonts."));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    for (auto* button : {website, help, thanks, close})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addLayout(buttons);
}

} // namespace tyx
