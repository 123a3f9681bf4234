#pragma once

#include <QIcon>
#include <QString>

class QStyle;

namespace tyx {

// The icon of a toolbar button key: the desktop icon theme's icon when it has one, otherwise a
// standard icon of the widget style or a glyph drawn for this program.
QIcon ToolbarIcon(const QString& key, const QStyle* style);

} // namespace tyx
