#pragma once

#include <QIcon>
#include <QString>

namespace tyx {

// The icon of a toolbar button key: the desktop icon theme's icon of its freedesktop name when the
// theme has one, otherwise the program's own drawing of that name inked in the application palette's text
// colour (read when the icon is made).
QIcon ToolbarIcon(const QString& key);

} // namespace tyx
