#pragma once

#include "language/page_driver.h"
#include "report/measure_line.h"

namespace tyx {

// Drives page lines through MeasureLine: the page walk that fills the page index and counts find
// matches without drawing. It works on the same RenderState as the screen and the printer, so what a
// measured page leaves behind (spacing, an open group) is what a drawn page would have left.
class MeasuringDriver : public PageDriver {
public:
    MeasuringDriver(RenderState& state, Delimiters delimiters, FindState& find)
        : m_state(state), m_delimiters(delimiters), m_find(find) {}

    // The page reset of the rendering state (alignment, trim, link count); nothing is drawn.
    void beginPage(int page) override;
    void driveLine(const std::string& line) override { MeasureLine(line, m_delimiters, m_state, m_find); }
    RenderState& state() override { return m_state; }

private:
    RenderState& m_state;
    Delimiters m_delimiters;
    FindState& m_find;
};

} // namespace tyx
