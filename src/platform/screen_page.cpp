/*
 * Draws one report page into a white RGB32 image sized for the context's zoom. A QPainterSurface
 * is scaled to draw in twips and shifted by the zoomed margins. The image is returned with the
 * link areas and find match that RenderScreenPage marked.
 */
#include "platform/screen_page.h"

#include "platform/qpainter_surface.h"
#include "render/render_context.h"
#include "report/report_document.h"

namespace tyx {

QSize ScreenPageSize(const ReportHeader& header, double zoom) {
    const PixelSize size = ScreenPagePixelSize(header, zoom);
    return {size.width, size.height};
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
    // The scale turns twips into pixels. When the surface cannot begin, the page comes back blank,
    // with its origin set but no links and no match.
    if (!surface.begin(drawn.image, 1 / kScreenTwipsPerPixel))
        return drawn;
    surface.setOrigin(marginX, marginY);
    ScreenPageMarks marks = RenderScreenPage(document, context, surface, page);
    surface.end();
    drawn.links = std::move(marks.links);
    drawn.currentMatch = marks.currentMatch;
    return drawn;
}

} // namespace tyx
