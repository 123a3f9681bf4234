#include "viewer/page_image.h"

#include "common/text.h"
#include "platform/qpainter_surface.h"
#include "platform/qt_text.h"
#include "render/screen_renderer.h"
#include "viewer/model/viewer_controller.h"

#include <cmath>

namespace tyx {

namespace {

constexpr double kTwipsPerPixel = 15; // 96 dpi

// The report's margins on the zoomed surface, in twips.
QPointF MarginTwips(ViewerController& controller) {
    const ReportHeader& header = controller.document().header();
    const double zoom = controller.zoom();
    return {header.leftMargin * zoom, header.topMargin * zoom};
}

} // namespace

QSize PagePixelSize(ViewerController& controller, double zoom) {
    const ReportHeader& header = controller.document().header();
    return {static_cast<int>(std::ceil(header.pageWidth * zoom / kTwipsPerPixel)),
            static_cast<int>(std::ceil(header.pageLength * zoom / kTwipsPerPixel))};
}

DrawnPage DrawPageImage(ViewerController& controller, QPainterSurface& surface, int page) {
    DrawnPage drawn;
    drawn.image = QImage(PagePixelSize(controller, controller.zoom()), QImage::Format_RGB32);
    drawn.image.fill(Qt::white);
    const QPointF margins = MarginTwips(controller);
    drawn.origin = margins / kTwipsPerPixel;
    if (!surface.begin(drawn.image, 1 / kTwipsPerPixel))
        return drawn;
    surface.setOrigin(margins.x(), margins.y());
    // A cleared page puts the pen back at its origin.
    surface.setCurrentX(0);
    surface.setCurrentY(0);
    ScreenRenderer renderer(surface, controller.document().renderState(), controller.renderContext());
    controller.renderContext().pageNumber = page;
    controller.document().RenderPage(page, renderer);
    surface.end();
    for (const LinkArea& link : renderer.linkAreas()) {
        const QRectF area((link.rect.left + margins.x()) / kTwipsPerPixel,
                          (link.rect.top + margins.y()) / kTwipsPerPixel, link.rect.width / kTwipsPerPixel,
                          link.rect.height / kTwipsPerPixel);
        drawn.links.push_back({area.toAlignedRect(), FromReportText(link.target)});
    }
    return drawn;
}

void DrawColumnGuide(ViewerController& controller, QPainterSurface& surface, DrawnPage& page) {
    if (page.image.isNull() || !surface.begin(page.image, 1 / kTwipsPerPixel))
        return;
    const QPointF margins = MarginTwips(controller);
    surface.setOrigin(margins.x(), margins.y());
    const ReportHeader& header = controller.document().header();
    const double zoom = controller.zoom();
    const int width = surface.drawWidth();
    surface.setDrawWidth(1);
    surface.setDrawStyle(DrawStyle::Dot);
    surface.line(0, 0, header.pageWidth * zoom, 0);
    surface.line(0, 0, 0, header.pageLength * zoom);
    surface.setFontName("arial");
    surface.setFontSize(8);
    for (const auto& [name, value] : controller.document().variables().entries()) {
        const double x = NumberValue(value) * zoom;
        surface.line(x, 0, x, header.pageLength * zoom);
        surface.setCurrentX(x);
        surface.setCurrentY(100);
        surface.printText(name);
        surface.setCurrentX(x);
        surface.setCurrentY(300);
        surface.printText(value);
    }
    surface.setDrawWidth(width);
    surface.setDrawStyle(DrawStyle::Solid);
    surface.end();
}

} // namespace tyx
