#include "viewer/model/zoom_levels.h"

#include "common/text.h"

#include <cmath>
#include <iterator>

namespace tyx {

namespace {

int PercentOf(double factor) {
    return static_cast<int>(std::lround(factor * 100));
}

int LevelIndex(double factor) {
    for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i)
        if (PercentOf(kZoomLevels[i]) == PercentOf(factor))
            return i;
    return -1;
}

} // namespace

double ZoomStep(double factor, bool up) {
    const int last = static_cast<int>(std::size(kZoomLevels)) - 1;
    const int index = LevelIndex(factor);
    if (index < 0) {
        // A factor between the levels (typed in the box) steps to the nearest level in that direction.
        for (int i = up ? 0 : last; up ? i <= last : i >= 0; i += up ? 1 : -1)
            if (up ? kZoomLevels[i] > factor : kZoomLevels[i] < factor)
                return kZoomLevels[i];
        return factor;
    }
    const int next = up ? index + 1 : index - 1;
    return next < 0 || next > last ? factor : kZoomLevels[next];
}

std::string ZoomBoxText(double factor) {
    return ToText(PercentOf(factor)) + " %";
}

std::string ZoomStatusText(double factor) {
    // Appended rather than " " + text: GCC 12 at -O3 warns (-Wrestrict) on the inlined prepend.
    std::string text = " ";
    text += ZoomBoxText(factor);
    text += " ...";
    return text;
}

double ZoomFromBoxText(const std::string& text) {
    return NumberValue(NthField(Trim(text), 1, " ")) / 100.0;
}

} // namespace tyx
