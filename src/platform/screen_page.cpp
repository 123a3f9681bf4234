#include "platform/screen_page.h"

#include "platform/qpainter_surface.h"
#include "render/render_context.h"
#include "report/report_document.h"

#include <cmath>

namespace tyx {

QSize ScreenPageSize(const ReportHeader& header, double zoom) {
    return {static_cast<int>(std::ceil(header.pageWidth * zoom / kScreenTwipsPerPixel)),
            static_cast<int>(std::ceil(header.pageLength * zoom / kScreenTwipsPerPixel))};
}

void ResetScreenSurface(QPainterSurface& surface) {
    surface.setFontName("arial");
    surface.setFontSize(8);
    surface.setDrawWidth(1);
}

ScreenPage DrawScreenPage(ReportDocument& document, RenderContext& context, QPainterSurface& surface,
                          int page) {
    const ReportHeader& header = document.header();
    ScreenPage drawn;
    drawn.image = QImage(ScreenPageSize(header, context.zoom), QImage::Format_RGB32);
    drawn.image.fill(Qt::white);
    const double marginX = header.leftMargin * context.zoom;
    const double marginY = header.topMargin * context.zoom;
    drawn.origin = QPointF(marginX, marginY) / kScreenTwipsPerPixel;
    if (!surface.begin(drawn.image, 1 / kScreenTwipsPerPixel))
        return drawn;
    surface.setOrigin(marginX, marginY);
    // A cleared page puts the pen back at its origin.
    surface.setCurrentX(0);
    surface.setCurrentY(0);
    ScreenRenderer renderer(surface, document.renderState(), context);
    context.pageNumber = page;
    document.RenderPage(page, renderer);
    surface.end();
    drawn.links = renderer.linkAreas();
    drawn.firstMatch = renderer.firstMatch();
    return drawn;
}

} // namespace tyx
