#pragma once

#include <QGuiApplication>

namespace tyx::test {

// Fonts and images need a GUI application; tests of the Qt layer call this before they draw. The
// application lives until the process ends.
inline void EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tyx_platform_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace tyx::test
