/*
 * Resets alignment, trim and link count at page start, as drawing would.
 */
#include "report/measuring_driver.h"

#include "language/render_state.h"

namespace tyx {

void MeasuringDriver::beginPage(int) {
    m_state.alignment = 'L';
    m_state.trim = true;
    m_state.linkCount = 0;
}

} // namespace tyx
