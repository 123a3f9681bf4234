#pragma once

#include <QString>
#include <QWidget>

namespace tyx {

// The top of the programs' About boxes: the icon of program ("tyx", "tyxconnect") beside its name, the
// version, a description, the Qt version it runs on, and the copyright and licence the build was given.
QWidget* MakeAboutHeading(const QString& program, const QString& name, const QString& description);

} // namespace tyx
