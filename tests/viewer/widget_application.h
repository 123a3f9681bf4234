#pragma once

#include <QApplication>

namespace tyx::test {

// Windows need a widget application, and fonts and images a GUI one: tests of windows and of the Qt layer
// call this first. The application is never destroyed: Qt's clean-up at process exit would run after the
// fonts and screens it needs are gone.
inline void EnsureWidgetApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tyx";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace tyx::test
