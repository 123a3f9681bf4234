#include "platform/qt_timer.h"

namespace tyx {

QtTimer::QtTimer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_fired)
            m_fired();
    });
}

} // namespace tyx
