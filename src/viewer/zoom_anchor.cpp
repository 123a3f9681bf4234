/*
 * Works out the scroll value after a zoom that keeps the page point under the anchor where it was.
 */
#include "viewer/zoom_anchor.h"

#include "viewer/page_placement.h"

#include <cmath>

namespace tyx {

int AnchoredScrollValue(const ZoomAnchorAxis& axis) {
    if (axis.oldZoom <= 0 || axis.oldPageLength <= 0)
        return 0;
    const double scale = axis.newZoom / axis.oldZoom;
    const int oldOffset = PlacePageAxis(axis.oldPageLength, axis.oldAreaLength, axis.scrollValue).offset;
    // Example: anchor 100, old offset -50, zoom 1 to 2: the point 150 into the page becomes 300,
    // so the wanted offset is -200.
    const double newPoint = (axis.anchor - oldOffset) * scale;
    const int newPageLength = static_cast<int>(std::lround(axis.oldPageLength * scale));
    return ScrollValueForOffset(newPageLength, axis.newAreaLength,
                                static_cast<int>(std::lround(axis.anchor - newPoint)));
}

} // namespace tyx
