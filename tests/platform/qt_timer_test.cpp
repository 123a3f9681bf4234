#include "platform/qt_timer.h"
#include "ui/viewer/widget_application.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// Runs the event loop for milliseconds.
void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtTimerTest, ARestartPutsTheFiringOffByAWholeIntervalAndTheTimerThenRepeats) {
    test::EnsureWidgetApplication();
    QtTimer timer;
    QElapsedTimer clock;
    std::vector<qint64> firings;
    timer.setFiredCallback([&] { firings.push_back(clock.elapsed()); });
    timer.setInterval(100);
    clock.start();
    timer.start();
    // Restarted every 20 ms for 200 ms: it may not fire until 100 ms after the last restart.
    for (int restart = 0; restart < 10; ++restart) {
        RunFor(20);
        timer.start();
    }
    const qint64 lastRestart = clock.elapsed();
    EXPECT_TRUE(firings.empty());
    RunFor(350);
    timer.stop();
    ASSERT_GE(firings.size(), 2u);
    EXPECT_GE(firings[0], lastRestart + 100);
    EXPECT_GE(firings[1] - firings[0], 95); // whole intervals again after the rest
    EXPECT_EQ(timer.interval(), 100);
}

} // namespace
} // namespace tyx
