#pragma once

#include <QIcon>
#include <QString>

namespace tyx {

// The icon of program ("tyx", "tyxconnect"): the installed icon of that name in the desktop's theme, else
// the one built in.
QIcon ProgramIcon(const QString& program);

// Tells the desktop which program runs: its window icon (ProgramIcon) and its .desktop file. Called once,
// after the application object exists. Where no desktop chose an icon theme, the built-in icons are used
// throughout, so a bare window manager shows one set.
void SetDesktopIdentity(const QString& program);

} // namespace tyx
