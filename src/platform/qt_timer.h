#pragma once

#include "common/timer.h"

#include <QElapsedTimer>
#include <QTimer>

namespace tyx {

// A console timer on Qt's event loop. Restarting a running timer only moves the start of its countdown:
// the TCP receiver restarts its idle timer with every message, and re-arming a QTimer each time cost
// more than handling the message. When the Qt timer comes due early because of such a restart, it is
// re-armed for the rest of the countdown instead of firing.
class QtTimer final : public Timer {
public:
    QtTimer();

    void setInterval(int milliseconds) override;
    int interval() const override { return m_interval; }
    void start() override;
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setFiredCallback(std::function<void()> fired) override { m_fired = std::move(fired); }

private:
    void comeDue();

    QTimer m_timer;
    QElapsedTimer m_countdown; // since the last start or firing
    int m_interval = 0;
    std::function<void()> m_fired;
};

} // namespace tyx
