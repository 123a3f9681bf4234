#pragma once

#include <QIcon>
#include <QString>

namespace tyx {

// The icon of a toolbar button key: the desktop icon theme's icon of its freedesktop name when the
// theme has one, otherwise the program's own drawing of that name.
QIcon ToolbarIcon(const QString& key);

} // namespace tyx
