/*
 * Sizes a report page in screen pixels, sets a surface's starting font and line width, and draws
 * one page through a ScreenRenderer made afresh for each call, handing back its link areas and
 * current match.
 */
#include "render/screen_page_walk.h"

#include "render/render_context.h"
#include "render/surface.h"
#include "report/report_document.h"

#include <cmath>

namespace tyx {

PixelSize ScreenPagePixelSize(const ReportHeader& header, double zoom) {
    // Rounds up, so a page 1000 twips wide at zoom 1 takes ceil(66.7) = 67 pixels.
    return {static_cast<int>(std::ceil(header.pageWidth * zoom / kScreenTwipsPerPixel)),
            static_cast<int>(std::ceil(header.pageLength * zoom / kScreenTwipsPerPixel))};
}

void ResetScreenSurface(Surface& surface) {
    surface.setFontName("arial");
    surface.setFontSize(8);
    surface.setDrawWidth(1);
}

ScreenPageMarks RenderScreenPage(ReportDocument& document, RenderContext& context, Surface& surface,
                                 int page) {
    surface.setCurrentX(0);
    surface.setCurrentY(0);
    ScreenRenderer renderer(surface, context.renderState, context);
    context.pageNumber = page;
    document.renderPage(page, renderer);
    return {renderer.linkAreas(), renderer.currentMatch()};
}

} // namespace tyx
