#pragma once

#include <QProgressDialog>

namespace tyx {

// A window-modal progress box with Cancel for long work done on the window's own thread. It appears
// only when the work lasts longer than half a second after its first step, and every step lets the
// window repaint.
class WorkProgress {
public:
    explicit WorkProgress(QWidget* parent);
    // Shows label at step done of maximum (0: the end is not known yet); false once the user cancelled.
    bool step(int done, int maximum, const QString& label);

private:
    QProgressDialog m_dialog;
    bool m_started = false;
};

} // namespace tyx
