#pragma once

#include <QSettings>

namespace tyx {

// The viewer's own memory between runs (window size, recent files): the user's configuration folder,
// ~/.config/tyx/viewer.ini, never the shared TYX.INI.
inline QSettings ViewerSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tyx"),
                     QStringLiteral("viewer"));
}

} // namespace tyx
