#pragma once

#include <string>

namespace tyx {

// A line position no page holds: after a page break command the page walk ends the page at its next
// test, whatever the page's length.
inline constexpr double kPageBreakPosition = 1000000;

// The one rendering state shared by the screen, the printer and the measuring walk. It outlives single
// lines: what a line leaves behind stays in force for the next one, across pages.
struct RenderState {
    double tabX = 0;             // where the next text run is placed (zoomed on screen); 0 at each line start
    double linePosition = 0;     // vertical position for page breaks, twips, never zoomed
    double spacing = 200;        // step of the next \N or \P, twips
    double defaultSpacing = 200; // the report's SPACING; spacing returns to it after every \N and \P
    char alignment = 'L';        // 'L', 'R' or 'C'
    bool trim = true;            // text runs are trimmed of blanks before drawing
    bool barcodeMode = false;    // text runs are drawn as Code 39 bar codes
    bool pendingLink = false;    // a LINK waits for the next text run
    std::string linkTarget;      // target of the pending or last link
    int linkCount = 0;           // link areas made on the current screen page
    std::string pendingGroup;    // characters of the command group being collected (survives a line end)
};

} // namespace tyx
