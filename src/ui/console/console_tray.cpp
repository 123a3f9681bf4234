/*
 * Draws the tray icon as a coloured dot chosen from the server's state, and wires the menu's three
 * entries and the icon's activation to the callbacks the window hands in. The constructor builds
 * the menu and shows a green dot for a running server. show() then repaints the dot, the tip and
 * the queue entry at each change, and does nothing once remove() has taken the icon away.
 */
#include "ui/console/console_tray.h"

#include "platform/qt_text.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace tyx {

namespace {

// QueueClosed gives red, ReportsHeld amber, and any other state green. The dot is a 26-pixel
// circle with a 2-pixel black rim, inset 3 pixels on a 32 by 32 transparent pixmap.
QIcon StateIcon(TrayState state) {
    // The indicator's green and red, and an amber between them for work that waits on someone.
    const QColor colour = state == TrayState::QueueClosed   ? QColor(0xff, 0x00, 0x00)
                          : state == TrayState::ReportsHeld ? QColor(0xff, 0xb0, 0x00)
                                                            : QColor(0x00, 0xc0, 0x00);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    return QIcon(pixmap);
}

} // namespace

ConsoleTray::ConsoleTray(TrayActions actions, QWidget* parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this)), m_menu(new QMenu(parent)) {
    QAction* show = m_menu->addAction(MessageText(Msg::Show));
    m_toggleQueue = m_menu->addAction(MessageText(Msg::OpenQueue));
    m_menu->addSeparator();
    QAction* shutDown = m_menu->addAction(MessageText(Msg::ShutDown));
    connect(show, &QAction::triggered, this, actions.show);
    connect(m_toggleQueue, &QAction::triggered, this, actions.toggleQueue);
    connect(shutDown, &QAction::triggered, this, actions.shutDown);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [show = actions.show](QSystemTrayIcon::ActivationReason reason) {
                // A right click (Context) only opens the menu; any other activation, such as a
                // click or double click, shows the window.
                if (reason != QSystemTrayIcon::Context)
                    show();
            });
    m_icon->setContextMenu(m_menu);
    m_icon->setIcon(StateIcon(TrayState::Running));
    m_icon->show();
}

void ConsoleTray::show(TrayState state, bool queueOpen, const QString& tip) {
    // After remove() a late state change must not give the hidden icon a new look.
    if (m_removed)
        return;
    m_icon->setIcon(StateIcon(state));
    m_icon->setToolTip(tip);
    // The entry names what choosing it would do: Close Queue while the queue is open, Open Queue
    // while it is closed.
    m_toggleQueue->setText(MessageText(queueOpen ? Msg::CloseQueue : Msg::OpenQueue));
}

void ConsoleTray::notify(const QString& title, const QString& text) {
    m_icon->showMessage(title, text, QSystemTrayIcon::Warning);
}

void ConsoleTray::remove() {
    m_removed = true;
    m_menu->hide();
    m_icon->hide();
}

} // namespace tyx
