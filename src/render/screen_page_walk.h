#pragma once

#include "render/screen_renderer.h"

#include <optional>
#include <vector>

namespace tyx {

class ReportDocument;
class Surface;
struct RenderContext;
struct ReportHeader;

// Twips per pixel of the screen at 100 % (96 dpi).
inline constexpr double kScreenTwipsPerPixel = 15;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The pixel size of the report's page at zoom.
PixelSize ScreenPagePixelSize(const ReportHeader& header, double zoom);

// What a surface starts a report with: the font arial at 8 points and line width 1.
void ResetScreenSurface(Surface& surface);

// What a drawn screen page leaves behind: its link areas and its current find match, in surface
// twips.
struct ScreenPageMarks {
    std::vector<LinkArea> links;
    std::optional<SurfaceRect> currentMatch;
};

// Draws page of document through the screen renderer at the context's zoom and on its rendering state, on a
// surface whose origin lies at the zoomed margins. The pen starts at the origin, as on a cleared page; the
// surface keeps its font and colours from page to page, as the report language expects.
ScreenPageMarks RenderScreenPage(ReportDocument& document, RenderContext& context, Surface& surface,
                                 int page);

} // namespace tyx
