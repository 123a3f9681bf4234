#pragma once

#include "ui/viewer/page_view.h"

#include <QImage>
#include <QVector>

namespace tyx {

class QPainterSurface;
class ViewerController;

// One page drawn for the viewer: the image at the viewer's zoom and its link areas in image pixels.
struct DrawnPage {
    QImage image;
    QVector<ScreenLink> links;
    QPointF origin;     // where report point (0, 0) lies on the image, in pixels
    QRect currentMatch; // the current find match (else the first marked one) in image pixels; null when none
                        // is marked
};

// The size in pixels of the open report's page at zoom.
QSize PagePixelSize(ViewerController& controller, double zoom);

// Draws page (located) of the controller's report at the current zoom.
DrawnPage DrawPageImage(ViewerController& controller, QPainterSurface& surface, int page);

// Draws the column guide over a drawn page: dotted lines along the top and left edges and one dotted
// line per "$" variable at its value, labelled with its name and value.
void DrawColumnGuide(ViewerController& controller, DrawnPage& page);

} // namespace tyx
