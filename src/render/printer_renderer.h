#pragma once

#include "render/report_renderer.h"

#include <string>

namespace tyx {

// The report language on a printer page: values unscaled, figure and picture y positions moved down by
// TM (the printer's vertical origin stays at the top of the printable area), W=width × 4 device pixels,
// EXEC targets "PRINT", alignment measured on the trimmed text. Links, strike-through and sounds do not
// exist on paper, so LINK, ST, SND, NOLINK and ENDLINK are unknown commands here. The print job sets up
// each page (pen, line position); the renderer resets nothing itself.
class PrinterRenderer final : public ReportRenderer {
public:
    PrinterRenderer(Surface& surface, RenderState& state, RenderContext& context);

    // Page becomes the number PAG draws; nothing else changes between pages on paper.
    void beginPage(int page) override;

protected:
    double zoom() const override;
    double topOffset() const override;
    int lineWidthFor(double width) const override;
    const char* failureSeparator() const override;
    const char* execPlace() const override;
    double alignmentWidth(const std::string& trimmed, const std::string& drawn) override;
};

} // namespace tyx
