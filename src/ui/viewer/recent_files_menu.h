#pragma once

#include "viewer/recent_files.h"

#include <QMenu>
#include <functional>

namespace tyx {

// The Open button's menu of the reports opened last, kept between runs in the user's configuration
// folder (~/.config/tyx/viewer.ini), not in TYX.INI, which is shared.
class RecentFilesMenu : public QMenu {
public:
    RecentFilesMenu(std::function<void(const QString& path)> open, QWidget* parent);

    // A report was opened: it goes to the top of the list.
    void opened(const QString& path);

private:
    void rebuild();
    void store() const;

    std::function<void(const QString&)> m_open;
    RecentFiles m_files;
};

} // namespace tyx
