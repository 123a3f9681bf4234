#include "viewer/work_progress.h"

#include "platform/qt_text.h"

#include <QCoreApplication>
#include <algorithm>

namespace tyx {

WorkProgress::WorkProgress(QWidget* parent, int maximum) : m_dialog(parent) {
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setCancelButtonText(MessageText(10));
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setRange(0, maximum);
    m_dialog.setValue(0);
}

bool WorkProgress::step(int done, const QString& label) {
    m_dialog.setLabelText(label);
    // With no end known the box stays at its start; its timer still shows it after half a second.
    if (m_dialog.maximum() > 0)
        m_dialog.setValue(std::min(done, m_dialog.maximum()));
    QCoreApplication::processEvents();
    return !m_dialog.wasCanceled();
}

} // namespace tyx
