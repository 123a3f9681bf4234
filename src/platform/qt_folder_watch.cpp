/*
 * Keeps one folder watched at a time: each watch() call drops the folders watched before and their
 * callback connection, then watches the new folder, so changed runs only for the latest folder.
 */
#include "platform/qt_folder_watch.h"

namespace tyx {

void QtFolderWatch::watch(const std::string& folder, std::function<void()> changed) {
    if (const QStringList watched = m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    QObject::disconnect(m_connection);
    m_watcher.addPath(QString::fromStdString(folder));
    m_connection = QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                                    [changed = std::move(changed)] { changed(); });
}

} // namespace tyx
