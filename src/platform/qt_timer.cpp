#include "platform/qt_timer.h"

namespace tyx {

QtTimer::QtTimer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { comeDue(); });
}

void QtTimer::setInterval(int milliseconds) {
    m_interval = milliseconds;
    // As QTimer does: a running timer starts its new interval now.
    if (m_timer.isActive()) {
        m_countdown.start();
        m_timer.start(m_interval);
    }
}

void QtTimer::start() {
    m_countdown.start();
    if (!m_timer.isActive())
        m_timer.start(m_interval);
}

void QtTimer::comeDue() {
    const qint64 rest = m_interval - m_countdown.elapsed();
    if (rest > 0) {
        m_timer.start(static_cast<int>(rest));
        return;
    }
    m_countdown.start();
    if (m_timer.interval() != m_interval)
        m_timer.start(m_interval); // back to whole intervals after a rest
    if (m_fired)
        m_fired();
}

} // namespace tyx
