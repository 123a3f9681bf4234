/*
 * Gives the program its theme icon, or the built-in one, and tells Qt its window icon and desktop
 * file name.
 */
#include "platform/desktop_identity.h"

#include <QGuiApplication>

namespace tyx {

QIcon ProgramIcon(const QString& program) {
    return QIcon::fromTheme(program, QIcon(QStringLiteral(":/icons/%1.svg").arg(program)));
}

void SetDesktopIdentity(const QString& program) {
    QGuiApplication::setWindowIcon(ProgramIcon(program));
    QGuiApplication::setDesktopFileName(program);
}

} // namespace tyx
