#pragma once

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tyx::test {

// Windows need a widget application, and fonts and images a GUI one: tests of windows and of the Qt layer
// call this first. The application is never destroyed: Qt's clean-up at process exit would run after the
// fonts and screens it needs are gone. What the windows keep between runs (window size, zoom, recent
// files) goes to a configuration folder of this test process alone, removed at its end: never to the
// user's own, and never seen by a test running beside it.
inline void EnsureWidgetApplication() {
    if (QCoreApplication::instance())
        return;
    static std::string config;
    char pattern[] = "/tmp/tyx-test-config-XXXXXX";
    if (const char* made = ::mkdtemp(pattern)) {
        config = made;
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(config, ignored);
        });
    }
    static int argc = 1;
    static char name[] = "tyx";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace tyx::test
