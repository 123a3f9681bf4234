#pragma once

#include <optional>
#include <string>

namespace tyx {

// The nine zoom levels of the viewer, 1 = 100 %.
inline constexpr double kZoomLevels[] = {0.25, 0.5, 0.75, 1.0, 1.2, 1.5, 1.8, 2.0, 3.0};

// The level one step up (or down) from factor; the same factor at either end of the list.
double ZoomStep(double factor, bool up);
// "150 %": the zoom box's text of a factor.
std::string ZoomBoxText(double factor);
// " 150 % ...": what the status panel shows after Msg::ZoomingInTo or 149.
std::string ZoomStatusText(double factor);
// The factor a zoom box text names: the number before the first blank, divided by 100 (0 if none).
double ZoomFromBoxText(const std::string& text);

// The factor a typed zoom names: a whole percentage from the lowest to the highest level, with or
// without " %" ("65", "65 %"); nothing for any other text.
std::optional<double> ZoomFromTypedText(const std::string& text);

// The zoom that follows the window: the page's width, or the whole page, fits the free area.
enum class ZoomFit { None, Width, Page };
// The factor (between the lowest and the highest level) at which a page of pageWidth by pageHeight at
// 100 % fits an area of areaWidth by areaHeight as fit (Width or Page) asks.
double FitZoom(ZoomFit fit, double pageWidth, double pageHeight, double areaWidth, double areaHeight);

// Scroll bars move the page in 20 steps from edge to edge.
inline constexpr int kScrollSteps = 20;

} // namespace tyx
