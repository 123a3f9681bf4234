/*
 * Turns the controller's drawn report page into what the viewer widget uses: the image plus link
 * and match rectangles in image pixels. DrawPageImage converts the screen page's twip rectangles;
 * DrawColumnGuide paints afterwards onto the same image, so it follows DrawPageImage for the page
 * it marks.
 */
#include "ui/viewer/page_image.h"

#include "common/text.h"
#include "platform/qpainter_surface.h"
#include "platform/qt_text.h"
#include "platform/screen_page.h"
#include "viewer/viewer_controller.h"

namespace tyx {

QSize PagePixelSize(ViewerController& controller, double zoom) {
    return ScreenPageSize(controller.document().header(), zoom);
}

namespace {

// A rectangle of the surface (twips from the report origin) in image pixels.
QRect ImageRect(const SurfaceRect& rect, QPointF origin) {
    // Twips are divided by kScreenTwipsPerPixel and shifted by the origin; toAlignedRect rounds
    // outward, so a rectangle with fractional edges is never cut short.
    return QRectF(rect.left / kScreenTwipsPerPixel + origin.x(), rect.top / kScreenTwipsPerPixel + origin.y(),
                  rect.width / kScreenTwipsPerPixel, rect.height / kScreenTwipsPerPixel)
        .toAlignedRect();
}

} // namespace

DrawnPage DrawPageImage(ViewerController& controller, QPainterSurface& surface, int page) {
    ScreenPage screen = DrawScreenPage(controller.document(), controller.renderContext(), surface, page);
    DrawnPage drawn{screen.image, {}, screen.origin, {}};
    for (const LinkArea& link : screen.links)
        drawn.links.push_back({ImageRect(link.rect, screen.origin), FromReportText(link.target)});
    if (screen.currentMatch)
        drawn.currentMatch = ImageRect(*screen.currentMatch, screen.origin);
    return drawn;
}

void DrawColumnGuide(ViewerController& controller, DrawnPage& page) {
    // A surface of its own leaves the report's pen, fonts and line settings as they were.
    QPainterSurface surface;
    // Nothing is drawn on a null image, or when the painter cannot begin on it.
    if (page.image.isNull() || !surface.begin(page.image, 1 / kScreenTwipsPerPixel))
        return;
    const ReportHeader& header = controller.document().header();
    const double zoom = controller.zoom();
    // The guide starts at the report's margins scaled by zoom, so its zero lines up with the
    // report's own column positions.
    surface.setOrigin(header.leftMargin * zoom, header.topMargin * zoom);
    surface.setDrawStyle(DrawStyle::Dot);
    surface.setTextEncoding(controller.renderContext().textEncoding);
    surface.line(0, 0, header.pageWidth * zoom, 0);
    surface.line(0, 0, 0, header.pageLength * zoom);
    surface.setFontName("arial");
    surface.setFontSize(8);
    for (const auto& [name, value] : controller.document().variables().entries()) {
        // Each variable's value is read as a number of report units: a value of 1440 at zoom 2
        // puts its line at 2880.
        const double x = NumberValue(value) * zoom;
        surface.line(x, 0, x, header.pageLength * zoom);
        surface.setCurrentX(x);
        surface.setCurrentY(100);
        surface.printText(name);
        surface.setCurrentX(x);
        surface.setCurrentY(300);
        surface.printText(value);
    }
    surface.end();
}

} // namespace tyx
