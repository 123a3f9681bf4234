#include "render/printer_renderer.h"

#include "render/render_context.h"
#include "render/rounding.h"
#include "render/surface.h"

namespace tyx {

PrinterRenderer::PrinterRenderer(Surface& surface, RenderState& state, RenderContext& context)
    : ReportRenderer(surface, state, context) {}

void PrinterRenderer::beginPage(int page) {
    m_context.pageNumber = page;
}

double PrinterRenderer::zoom() const {
    return 1;
}

double PrinterRenderer::topOffset() const {
    return m_context.topMargin;
}

// No lower bound: a width of 0 reaches the printer, which refuses it, and the failure box says so.
int PrinterRenderer::lineWidthFor(double width) const {
    return RoundToInt(width * 4);
}

const char* PrinterRenderer::failureSeparator() const {
    return ": ";
}

const char* PrinterRenderer::execPlace() const {
    return "PRINT";
}

// Right and centre alignment ignore the blanks a TRIM=N run keeps: the number ends where the blanks
// begin.
double PrinterRenderer::alignmentWidth(const std::string& trimmed, const std::string&) {
    return m_surface.textWidth(trimmed);
}

} // namespace tyx
