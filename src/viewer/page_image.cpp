/*
 * Connects the viewer controller with the screen renderer. It sizes a page in device pixels, and
 * draws a page into an image while turning its link rectangles from twips into image pixels. It
 * also draws the column guide over a page that is already drawn, on a separate surface.
 */
#include "viewer/page_image.h"

#include "common/text.h"
#include "platform/qpainter_surface.h"
#include "platform/qt_text.h"
#include "platform/screen_page.h"
#include "viewer/model/viewer_controller.h"

namespace tyx {

QSize PagePixelSize(ViewerController& controller, double zoom) {
    return ScreenPageSize(controller.document().header(), zoom);
}

DrawnPage DrawPageImage(ViewerController& controller, QPainterSurface& surface, int page) {
    ScreenPage screen = DrawScreenPage(controller.document(), controller.renderContext(), surface, page);
    DrawnPage drawn{screen.image, {}, screen.origin};
    for (const LinkArea& link : screen.links) {
        // Link rectangles are in twips from the report's origin. For example, at 15 twips a pixel
        // and an origin of (20, 30), a link whose left is 300 twips lands at x = 300 / 15 + 20 =
        // 40.
        const QRectF area(link.rect.left / kScreenTwipsPerPixel + screen.origin.x(),
                          link.rect.top / kScreenTwipsPerPixel + screen.origin.y(),
                          link.rect.width / kScreenTwipsPerPixel, link.rect.height / kScreenTwipsPerPixel);
        // toAlignedRect widens the area to whole pixels, so a link's clickable rectangle covers
        // its fractional edges.
        drawn.links.push_back({area.toAlignedRect(), FromReportText(link.target)});
    }
    return drawn;
}

void DrawColumnGuide(ViewerController& controller, DrawnPage& page) {
    // A surface of its own leaves the report's pen, fonts and line settings as they were.
    QPainterSurface surface;
    // A null image or a surface that fails to begin leaves the page untouched. The 1 /
    // kScreenTwipsPerPixel scale lets the guide be drawn in twips.
    if (page.image.isNull() || !surface.begin(page.image, 1 / kScreenTwipsPerPixel))
        return;
    const ReportHeader& header = controller.document().header();
    const double zoom = controller.zoom();
    // Margins, page width and length are multiplied by the current zoom, so the guide's corner
    // falls on the report's point (0, 0) as drawn.
    surface.setOrigin(header.leftMargin * zoom, header.topMargin * zoom);
    surface.setDrawStyle(DrawStyle::Dot);
    surface.line(0, 0, header.pageWidth * zoom, 0);
    surface.line(0, 0, 0, header.pageLength * zoom);
    surface.setFontName("arial");
    surface.setFontSize(8);
    for (const auto& [name, value] : controller.document().variables().entries()) {
        // Each variable's value is read as a position in the same units as the margins and zoomed
        // the same way, then ruled down the whole page length.
        const double x = NumberValue(value) * zoom;
        surface.line(x, 0, x, header.pageLength * zoom);
        surface.setCurrentX(x);
        // The name sits at 100 and the value at 300 from the top edge, so the two labels stack
        // under each line.
        surface.setCurrentY(100);
        surface.printText(name);
        surface.setCurrentX(x);
        surface.setCurrentY(300);
        surface.printText(value);
    }
    surface.end();
}

} // namespace tyx
