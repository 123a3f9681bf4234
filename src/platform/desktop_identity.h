#pragma once

#include <QString>

namespace tyx {

// Tells the desktop which program runs: its window icon (the installed icon of that name, else the one
// built in) and its .desktop file. Where no desktop chose an icon theme, icons are looked up in a
// common installed theme as well. Called once, after the application object exists.
void SetDesktopIdentity(const QString& program);

} // namespace tyx
