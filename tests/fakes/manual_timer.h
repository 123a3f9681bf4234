#pragma once

#include "common/timer.h"

#include <functional>

namespace tyx::test {

// A timer that fires only when a test says so.
class ManualTimer : public Timer {
public:
    void setInterval(int milliseconds) override { m_interval = milliseconds; }
    int interval() const override { return m_interval; }
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setFiredCallback(std::function<void()> fired) override { m_fired = std::move(fired); }

    // Fires once, as the event loop would, when the timer is on; false when it is off.
    bool fire() {
        if (!m_active || !m_fired)
            return false;
        m_fired();
        return true;
    }

private:
    int m_interval = 0;
    bool m_active = false;
    std::function<void()> m_fired;
};

} // namespace tyx::test
