/*
 * Keeps the shown text for later restores and hands it to the view.
 */
#include "viewer/status_line.h"

#include "viewer/viewer_controller.h"

namespace tyx {

void StatusLine::put(const Shown& shown) {
    m_shown = shown;
    m_view.setStatusText(shown.text);
    if (shown.passing)
        m_view.passStatusLater();
}

} // namespace tyx
