#pragma once

#include "console/timer.h"

#include <QTimer>

namespace tyx {

// A console timer on Qt's event loop.
class QtTimer final : public Timer {
public:
    QtTimer();

    void setInterval(int milliseconds) override { m_timer.setInterval(milliseconds); }
    int interval() const override { return m_timer.interval(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setFiredCallback(std::function<void()> fired) override { m_fired = std::move(fired); }

private:
    QTimer m_timer;
    std::function<void()> m_fired;
};

} // namespace tyx
