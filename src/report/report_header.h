#pragma once

#include "language/line_scanner.h"
#include "language/render_state.h"

#include <string>

namespace tyx {

class ProblemReporter;

// The settings of a report's preamble, with the defaults a report gets when it leaves them out.
// Lengths and positions are twips.
struct ReportHeader {
    std::string openDelimiter = "{"; // OPEN: opens command groups (and include lines of the next report)
    std::string closeDelimiter = "}";
    double leftMargin = 0;   // LM: x = 0 lies this far right of the page's left edge
    double topMargin = 0;    // TM: the same for y
    std::string reportTitle; // REPORT_TITLE; the caller shows the name it opened when this is empty
    int orientation = 1;     // 1 portrait, 2 landscape (length and width are already exchanged)
    bool saveAllowed = true; // the four *_ALLOWED keys: "Y" (or missing) allows
    bool sendAllowed = true;
    bool printAllowed = true;
    bool exportAllowed = true;
    std::string common;   // COMMON: a line processed at the top of every page
    double barWidth = 1;  // BARWIDTH as written, but 1 when missing or above 3 (bars use only 1 to 3)
    double spacing = 200; // SPACING: the default step of \N and \P
    bool deleteAfter = false;
    double pageLength = 16840;
    double pageWidth = 11907;
    double maxY = 16340; // the page ends after the line during which the position passes this
    std::string printer; // PRINTER, COPIES and SEND_TO serve the print server
    double copies = 0;   // printed when greater than 0; otherwise the printer's own setting
    std::string sendTo;

    // The delimiters the command language uses: the first character of OPEN and CLOSE.
    Delimiters delimiters() const;
    // The rendering state the report's first page starts from: SPACING as the step of \N and \P.
    RenderState startingRenderState() const;
};

// Reads every header setting from the preamble at path with ReadKey, in the order a report applies
// them. A PAPERSIZE that is not known goes to problems (Msg::UnknownPapersizeValuePagelengthPagewidth) and
// counts as missing.
ReportHeader ReadReportHeader(const std::string& path, ProblemReporter& problems);

} // namespace tyx
