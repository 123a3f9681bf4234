#pragma once

#include "render/screen_renderer.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <optional>
#include <vector>

namespace tyx {

class QPainterSurface;
class ReportDocument;
struct RenderContext;
struct ReportHeader;

// One page drawn as on screen: the image at the context's zoom, its link areas in surface twips, and
// where report point (0, 0) lies on the image (the zoomed margins) in pixels.
struct ScreenPage {
    QImage image;
    std::vector<LinkArea> links;
    std::optional<SurfaceRect> firstMatch; // the first marked find match, in surface twips
    QPointF origin;
};

// Twips per pixel of the screen at 100 % (96 dpi).
inline constexpr double kScreenTwipsPerPixel = 15;

// The pixel size of the report's page at zoom.
QSize ScreenPageSize(const ReportHeader& header, double zoom);

// What a surface starts a report with: the font arial at 8 points and line width 1.
void ResetScreenSurface(QPainterSurface& surface);

// Draws page (located) of document through the screen renderer at the context's zoom. The surface keeps
// its pen, font and colours from page to page, as the report language expects.
ScreenPage DrawScreenPage(ReportDocument& document, RenderContext& context, QPainterSurface& surface,
                          int page);

} // namespace tyx
