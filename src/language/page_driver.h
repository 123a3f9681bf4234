#pragma once

#include <string>

namespace tyx {

struct RenderState;

// What a page walk hands each line of a page to: the screen renderer, the printer renderer or the
// measuring walk. The walk itself (header lines, COMMON, data lines up to MAXY) is the same for all.
class PageDriver {
public:
    virtual ~PageDriver() = default;
    // Called once before the first line of page number page (from 1): resets what a page resets.
    virtual void beginPage(int page) = 0;
    // Drives one line of the page (header, COMMON or data line).
    virtual void driveLine(const std::string& line) = 0;
    // The state whose linePosition the walk tests against MAXY.
    virtual RenderState& state() = 0;
};

} // namespace tyx
