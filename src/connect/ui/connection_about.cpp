/*
 * Shows the about box of the connection editor: a title, a notice, a product line, a button that
 * opens the website and a Close button. Clicking any of the three labels closes the box too.
 */
#include "connect/ui/connection_about.h"

#include "common/language.h"
#include "platform/qt_text.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tyx {

namespace {

// Turns a message number into a Qt string.
QString Text(int message) {
    return FromReportText(Message(message));
}

} // namespace

ConnectionAbout::ConnectionAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmsplashconnection");
    setWindowTitle(Text(243));
    // The text is escaped before it goes into the HTML, so any markup characters show literally.
    auto* title = new QLabel(QStringLiteral("<h2>%1</h2>").arg(Text(243).toHtmlEscaped()));
    auto* notice = new QLabel(Text(284));
    notice->setWordWrap(true);
    auto* product = new QLabel(Text(103));
    auto* website = new QPushButton(Text(104));
    website->setObjectName("Command2");
    auto* close = new QPushButton(Text(105));
    close->setObjectName("Command1");
    connect(website, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(FromReportText(Message(281)))); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    for (QLabel* label : {title, notice, product})
        label->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(website);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(notice);
    layout->addWidget(product);
    layout->addLayout(buttons);
}

bool ConnectionAbout::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release on a watched label accepts the dialog and consumes the event. Other events
    // go on as usual.
    if (event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tyx
