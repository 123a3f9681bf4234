#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

namespace tyx {

// A window-modal progress box with Cancel for long work done on the window's own thread. It appears
// only when the work lasts longer than half a second after its first step. Steps come as often as the
// work likes (a search steps on every page): the box and the window are brought up to date at most
// every few hundredths of a second, so that showing progress never costs more than the work.
class WorkProgress {
public:
    explicit WorkProgress(QWidget* parent);
    // Shows label at step done of maximum (0: the end is not known yet); false once the user cancelled.
    bool step(int done, int maximum, const QString& label);

private:
    QProgressDialog m_dialog;
    bool m_started = false;
    QElapsedTimer m_sinceUpdate;
};

} // namespace tyx
