/*
 * Counts the holds on the gate: pause raises the count and runs closed on the step from zero, and
 * resume lowers it and runs opened on the step back to zero.
 */
#include "console/processing_gate.h"

namespace tyx {

ProcessingGate::ProcessingGate(std::function<void()> closed, std::function<void()> opened)
    : m_closed(std::move(closed)), m_opened(std::move(opened)) {}

void ProcessingGate::Hold::pause() {
    if (m_paused)
        return;
    m_paused = true;
    if (m_gate.m_holds++ == 0 && m_gate.m_closed)
        m_gate.m_closed();
}

void ProcessingGate::Hold::resume() {
    if (!m_paused)
        return;
    m_paused = false;
    if (--m_gate.m_holds == 0 && m_gate.m_opened)
        m_gate.m_opened();
}

PauseHooks ProcessingGate::newHolder() {
    // Both hooks share one Hold, so its destructor lets go once the last copy of either hook is
    // gone.
    const auto hold = std::make_shared<Hold>(*this);
    return {[hold] { hold->pause(); }, [hold] { hold->resume(); }};
}

} // namespace tyx
