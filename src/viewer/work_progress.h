#pragma once

#include <QProgressDialog>

namespace tyx {

// A window-modal progress box with Cancel for long work done on the window's own thread. It appears
// only when the work lasts longer than half a second, and every step lets the window repaint.
class WorkProgress {
public:
    // maximum 0: the end is not known yet (the bar only shows that work goes on).
    WorkProgress(QWidget* parent, int maximum);
    // Shows label at step done; false once the user has cancelled.
    bool step(int done, const QString& label);
    bool cancelled() const { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
};

} // namespace tyx
