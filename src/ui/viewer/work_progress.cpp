#include "ui/viewer/work_progress.h"

#include "platform/qt_text.h"

#include <QCoreApplication>
#include <algorithm>

namespace tyx {

namespace {

// Often enough for a smooth bar and a prompt Cancel.
constexpr qint64 kUpdateMilliseconds = 40;

} // namespace

WorkProgress::WorkProgress(QWidget* parent) : m_dialog(parent) {
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setCancelButtonText(MessageText(Msg::Cancel));
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    // QProgressDialog counts its minimum duration from its construction and would show itself, empty,
    // over a question the work asks before its first step: the count starts with that step instead.
    m_dialog.reset();
}

bool WorkProgress::step(int done, int maximum, const QString& label) {
    if (!m_started) {
        // The first value starts the half second after which the box shows, also when the end is not
        // known and the value stays at the start.
        m_started = true;
        m_dialog.setRange(0, maximum);
        m_dialog.setValue(0);
    } else if (!m_sinceUpdate.hasExpired(kUpdateMilliseconds) && (maximum == 0 || done < maximum)) {
        return !m_dialog.wasCanceled();
    }
    m_sinceUpdate.start();
    m_dialog.setMaximum(maximum);
    m_dialog.setLabelText(label);
    if (maximum > 0)
        m_dialog.setValue(std::min(done, maximum));
    // Until the box shows, clicks and keys wait, so that no other action starts in the middle of this one.
    QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    return !m_dialog.wasCanceled();
}

} // namespace tyx
