#pragma once

#include <string>

namespace tyx {

// The nine zoom levels of the viewer, 1 = 100 %.
inline constexpr double kZoomLevels[] = {0.25, 0.5, 0.75, 1.0, 1.2, 1.5, 1.8, 2.0, 3.0};

// The level one step up (or down) from factor; the same factor at either end of the list.
double ZoomStep(double factor, bool up);
// "150 %": the zoom box's text of a factor.
std::string ZoomBoxText(double factor);
// " 150 % ...": what the status panel shows after message 148 or 149.
std::string ZoomStatusText(double factor);
// The factor a zoom box text names: the number before the first blank, divided by 100 (0 if none).
double ZoomFromBoxText(const std::string& text);

// Scroll bars move the page in 20 steps from edge to edge.
inline constexpr int kScrollSteps = 20;

} // namespace tyx
