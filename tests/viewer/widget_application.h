#pragma once

#include <QApplication>
#include <QStandardPaths>

namespace tyx::test {

// Windows need a widget application, and fonts and images a GUI one: tests of windows and of the Qt layer
// call this first. The application is never destroyed: Qt's clean-up at process exit would run after the
// fonts and screens it needs are gone. Settings the windows keep between runs go to Qt's test folder,
// never to the user's own configuration.
inline void EnsureWidgetApplication() {
    if (QCoreApplication::instance())
        return;
    QStandardPaths::setTestModeEnabled(true);
    static int argc = 1;
    static char name[] = "tyx";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace tyx::test
