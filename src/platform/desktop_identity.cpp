#include "platform/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace tyx {

void SetDesktopIdentity(const QString& program) {
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(program, QIcon(QStringLiteral(":/icons/%1.svg").arg(program))));
    QGuiApplication::setDesktopFileName(program);
}

} // namespace tyx
