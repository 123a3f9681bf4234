#pragma once

#include <QString>

namespace tyx {

// Tells the desktop which program runs: its window icon (the installed icon of that name, else the one
// built in) and its .desktop file. Called once, after the application object exists. Where no desktop
// chose an icon theme, the built-in icons are used throughout, so a bare window manager shows one set.
void SetDesktopIdentity(const QString& program);

} // namespace tyx
