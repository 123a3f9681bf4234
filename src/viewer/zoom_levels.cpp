/*
 * Converts between zoom factors and their texts, steps through kZoomLevels and fits a page to the
 * window. A factor is compared with the levels by its whole percentage, so one that rounds to a
 * level's percent counts as that level. Typed and fitted factors are held to the range from the
 * lowest to the highest level.
 */
#include "viewer/zoom_levels.h"

#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tyx {

namespace {

int PercentOf(double factor) {
    return static_cast<int>(std::lround(factor * 100));
}

// Rounded percentages let 1.199 match the level 1.2; a factor between levels gives -1.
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
        // Reached only for a factor above 3.0 stepping up, or below 0.25 stepping down.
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

std::optional<double> ZoomFromTypedText(const std::string& text) {
    std::string number = Trim(text);
    if (!number.empty() && number.back() == '%')
        number = Trim(number.substr(0, number.size() - 1));
    // Three digits at most, so std::stoi cannot overflow; "65 %" arrives here as "65" and gives
    // 0.65, while "65.5" or "-5" is refused.
    if (number.empty() || number.size() > 3 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const double factor = std::stoi(number) / 100.0;
    // Outside 25 % to 300 %: "20" and "301" give nothing.
    if (factor < std::begin(kZoomLevels)[0] || factor > std::end(kZoomLevels)[-1])
        return std::nullopt;
    return factor;
}

double FitZoom(ZoomFit fit, double pageWidth, double pageHeight, double areaWidth, double areaHeight) {
    if (pageWidth <= 0 || pageHeight <= 0)
        return 1;
    double factor = areaWidth / pageWidth;
    if (fit == ZoomFit::Page)
        factor = std::min(factor, areaHeight / pageHeight);
    return std::clamp(factor, std::begin(kZoomLevels)[0], std::end(kZoomLevels)[-1]);
}

} // namespace tyx
