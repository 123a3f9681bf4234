#include "ui/connect/connection_about.h"

#include "platform/qt_text.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tyx {

namespace {} // namespace

ConnectionAbout::ConnectionAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmsplashconnection");
    setWindowTitle(MessageText(Msg::TyxConnectionEditor));
    auto* title =
        new QLabel(QStringLiteral("<h2>%1</h2>").arg(MessageText(Msg::TyxConnectionEditor).toHtmlEscaped()));
    auto* notice = new QLabel(MessageText(Msg::ProgramCreatesTestsFTPConnection));
    notice->setWordWrap(true);
    auto* product = new QLabel(MessageText(Msg::AboutVersion));
    auto* website = new QPushButton(MessageText(Msg::Website));
    website->setObjectName("Command2");
    auto* close = new QPushButton(MessageText(Msg::AboutClose));
    close->setObjectName("Command1");
    connect(website, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(MessageText(Msg::WebsiteAddress))); });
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
    if (event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tyx
