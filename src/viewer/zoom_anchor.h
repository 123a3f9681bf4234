#pragma once

namespace tyx {

// One axis of the page view as a zoom changes: what is needed to keep a point of the page where it is.
struct ZoomAnchorAxis {
    double oldZoom = 1;
    double newZoom = 1;
    int oldPageLength = 0; // pixels of the page at the old zoom
    int oldAreaLength = 0; // the free area before the zoom
    int newAreaLength = 0; // after it (a scroll bar may have come or gone)
    int scrollValue = 0;   // the bar's value before the zoom, 0 to 20
    int anchor = 0;        // the point kept, pixels from the free area's edge
};

// The scroll value after the zoom that brings the page point that lay under the anchor back under it,
// as near as the bar's twenty positions allow (at the page's edges the bar stops at its end).
int AnchoredScrollValue(const ZoomAnchorAxis& axis);

} // namespace tyx
