/*
 * Keeps the list of recently opened reports in the viewer's settings and shows it as a menu. The
 * constructor loads the stored paths, opened() adds a path and writes the list back at once, and
 * the menu entries are rebuilt each time it is about to show, so they always reflect the latest
 * list.
 */
#include "ui/viewer/recent_files_menu.h"

#include "platform/qt_text.h"
#include "ui/viewer/viewer_settings.h"

#include <QFileInfo>

namespace tyx {

namespace {

constexpr const char* kKey = "recentFiles";

} // namespace

// Entries are only built on aboutToShow, so the menu starts empty until first shown.
RecentFilesMenu::RecentFilesMenu(std::function<void(const QString& path)> open, QWidget* parent)
    : QMenu(parent), m_open(std::move(open)) {
    std::vector<std::string> stored;
    for (const QString& path : ViewerSettings().value(kKey).toStringList())
        stored.push_back(ToCoreText(path));
    m_files = RecentFiles(std::move(stored));
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
}

void RecentFilesMenu::opened(const QString& path) {
    // Stored as an absolute path, so a relative path from the command line still names the file
    // later.
    m_files.add(ToCoreText(QFileInfo(path).absoluteFilePath()));
    store();
}

void RecentFilesMenu::rebuild() {
    // Cleared first so showing the menu again does not repeat entries.
    clear();
    for (const std::string& file : m_files.paths()) {
        const QString path = FromReportText(file);
        // The entry shows only the file name; the full path goes in the tooltip and status tip.
        QAction* entry = addAction(QFileInfo(path).fileName());
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // A file gone since is still listed: opening it says so, as the Open dialog's choice would.
        connect(entry, &QAction::triggered, this, [this, path] { m_open(path); });
    }
    // QMenu hides tooltips unless told to show them.
    setToolTipsVisible(true);
}

void RecentFilesMenu::store() const {
    QStringList paths;
    for (const std::string& file : m_files.paths())
        paths << FromReportText(file);
    ViewerSettings().setValue(kKey, paths);
}

} // namespace tyx
