#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tyx {

// The print server's state as the tray shows it, worst first.
enum class TrayState { QueueClosed, ReportsHeld, Running };

// What the tray's menu does; each is set by the console window.
struct TrayActions {
    std::function<void()> show;
    std::function<void()> toggleQueue;
    std::function<void()> shutDown;
};

// The print server's tray icon: a coloured dot for its state (green running, amber reports held, red
// queue closed), the state in its tip, and a menu to show the window, open or close the queue and shut
// down. Activating the icon shows the window.
class ConsoleTray : public QObject {
public:
    ConsoleTray(TrayActions actions, QWidget* parent);

    void show(TrayState state, bool queueOpen, const QString& tip);
    // A desktop notification beside the icon.
    void notify(const QString& title, const QString& text);
    // Takes the icon off the tray for good: the print server is ending.
    void remove();

private:
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    QAction* m_toggleQueue;
    bool m_removed = false;
};

} // namespace tyx
