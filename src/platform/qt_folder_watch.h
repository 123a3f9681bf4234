#pragma once

#include "common/folder_watch.h"

#include <QFileSystemWatcher>

namespace tyx {

// A folder watch on the system's file change notices (inotify on Linux).
class QtFolderWatch final : public FolderWatch {
public:
    void watch(const std::string& folder, std::function<void()> changed) override;

private:
    QFileSystemWatcher m_watcher;
    QMetaObject::Connection m_connection;
};

} // namespace tyx
