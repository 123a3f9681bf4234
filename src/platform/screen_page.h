#pragma once

#include "render/screen_page_walk.h"

#include <QImage>
#include <QPointF>
#include <QSize>

namespace tyx {

class QPainterSurface;

// One page drawn as on screen: the image at the context's zoom, its link areas in surface twips, and
// where report point (0, 0) lies on the image (the zoomed margins) in pixels.
struct ScreenPage {
    QImage image;
    std::vector<LinkArea> links;
    std::optional<SurfaceRect>
        currentMatch; // the current find match (else the first marked one), in surface twips
    QPointF origin;
};

// The pixel size of the report's page at zoom.
QSize ScreenPageSize(const ReportHeader& header, double zoom);

// Draws page of document into a new image at the context's zoom (see RenderScreenPage).
ScreenPage DrawScreenPage(ReportDocument& document, RenderContext& context, QPainterSurface& surface,
                          int page);

} // namespace tyx
