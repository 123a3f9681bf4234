/*
 * Builds the connection editor's about window: the shared heading over a website button and a
 * close button. A mouse release on any of the heading's labels closes it, just as the close button
 * does.
 */
#include "ui/connect/connection_about.h"

#include "platform/qt_text.h"
#include "ui/shared/about_heading.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tyx {

ConnectionAbout::ConnectionAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmsplashconnection");
    setWindowTitle(MessageText(Msg::TyxConnectionEditor));
    QWidget* heading = MakeAboutHeading(QStringLiteral("tyxconnect"), MessageText(Msg::TyxConnectionEditor),
                                        MessageText(Msg::ProgramCreatesTestsFTPConnection));
    auto* website = new QPushButton(MessageText(Msg::Website));
    website->setObjectName("Command2");
    auto* close = new QPushButton(MessageText(Msg::AboutClose));
    close->setObjectName("Command1");
    connect(website, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(MessageText(Msg::WebsiteAddress))); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Only the heading's labels are filtered, so clicks elsewhere in the window behave as usual.
    for (QLabel* label : heading->findChildren<QLabel*>())
        label->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(website);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(buttons);
}

bool ConnectionAbout::eventFilter(QObject* watched, QEvent* event) {
    // Any mouse release on a watched label accepts the dialog, and the event is consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tyx
