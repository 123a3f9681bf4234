#pragma once

namespace tyx {

// Where the page lies along one axis of the viewer's free area, and whether that axis needs its
// scroll bar. A page shorter than the area is centred and has no bar; a longer one moves by one
// twentieth of its overflow per scroll step, so step 20 brings its far edge to the area's far edge.
struct AxisPlacement {
    int offset; // page edge relative to the area's edge (device pixels)
    bool scrollBarShown;
};
AxisPlacement PlacePageAxis(int pageLength, int areaLength, int scrollValue);

// The scroll value (clamped to 0..20) that corresponds to a page offset, for panning with the mouse.
int ScrollValueForOffset(int pageLength, int areaLength, int offset);

} // namespace tyx
