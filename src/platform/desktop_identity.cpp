#include "platform/desktop_identity.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

namespace tyx {

namespace {

// A bare window manager sets no theme, which leaves Qt with hicolor and almost no action icons.
void UseACommonThemeWhenNoneIsChosen() {
    const QString chosen = QIcon::themeName();
    if (!chosen.isEmpty() && chosen != QLatin1String("hicolor"))
        return;
    const QString common = QStringLiteral("Adwaita");
    for (const QString& folder : QIcon::themeSearchPaths())
        if (QDir(folder).exists(common + QStringLiteral("/index.theme"))) {
            QIcon::setFallbackThemeName(common);
            return;
        }
}

} // namespace

void SetDesktopIdentity(const QString& program) {
    UseACommonThemeWhenNoneIsChosen();
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(program, QIcon(QStringLiteral(":/icons/%1.svg").arg(program))));
    QGuiApplication::setDesktopFileName(program);
}

} // namespace tyx
