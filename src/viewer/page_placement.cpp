/*
 * Maps a scroll value of 0 to kScrollSteps to a page offset along one axis, and an offset back to
 * a scroll value, so scroll bars and mouse panning agree.
 */
#include "viewer/page_placement.h"

#include "viewer/zoom_levels.h"

#include <algorithm>
#include <cmath>

namespace tyx {

AxisPlacement PlacePageAxis(int pageLength, int areaLength, int scrollValue) {
    const int overflow = pageLength - areaLength;
    if (overflow <= 0)
        return {-overflow / 2, false};
    const int value = std::clamp(scrollValue, 0, kScrollSteps);
    // A page of 1000 in an area of 600 at value 5 has an overflow of 400, so its offset is -400 *
    // 5 / 20 = -100.
    return {-static_cast<int>(std::lround(static_cast<double>(overflow) * value / kScrollSteps)), true};
}

int ScrollValueForOffset(int pageLength, int areaLength, int offset) {
    const int overflow = pageLength - areaLength;
    if (overflow <= 0)
        return 0;
    const double step = static_cast<double>(overflow) / kScrollSteps;
    // This is the reverse of PlacePageAxis: an offset of -100 over a step of 400 / 20 = 20 gives
    // value 5.
    return std::clamp(static_cast<int>(std::lround(-offset / step)), 0, kScrollSteps);
}

} // namespace tyx
