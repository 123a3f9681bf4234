#pragma once

#include "viewer/page_view.h"

#include <QImage>
#include <QVector>

namespace tyx {

class QPainterSurface;
class ViewerController;

// One page drawn for the screen: the image at the viewer's zoom and its link areas in image pixels.
struct DrawnPage {
    QImage image;
    QVector<ScreenLink> links;
    QPointF origin; // where report point (0, 0) lies on the image (the margins, zoomed), in pixels
};

// The size in device pixels of the open report's page at zoom (96 dpi: 15 twips a pixel at 100 %).
QSize PagePixelSize(ViewerController& controller, double zoom);

// Draws page (located) of the controller's report through the screen renderer at the current zoom.
// The surface keeps its pen, font and colours from page to page, as the report language expects.
DrawnPage DrawPageImage(ViewerController& controller, QPainterSurface& surface, int page);

// Draws the column guide over a drawn page: dotted lines along the top and left edges and one dotted
// line per "$" variable at its value, labelled with its name and value.
void DrawColumnGuide(ViewerController& controller, QPainterSurface& surface, DrawnPage& page);

} // namespace tyx
