#pragma once

#include "common/clock.h"
#include "common/read_policy.h"
#include "common/utf8_text.h"
#include "language/line_scanner.h"
#include "language/render_state.h"

#include <string>

namespace tyx {

class ExecutedList;
class ProblemReporter;
class ReportDocument;
class Shell;
class VariableTable;

// What rendering needs from outside the line: the services it calls, the open report's values, the
// rendering state its pages share and the viewer's settings. The caller owns it and everything it
// refers to, and changes the viewer's settings between pages (zoom, ExecFlag, find text).
struct RenderContext {
    RenderContext(ProblemReporter& problems, Shell& shell, const Clock& clock, ExecutedList& executedList)
        : problems(problems), shell(shell), clock(clock), executedList(executedList),
          documentTime(clock.now()) {}

    ProblemReporter& problems;
    Shell& shell;
    const Clock& clock;
    ExecutedList& executedList; // lives for the whole run of the program

    // The open report.
    // When it was opened: every date and time field of its pages shows this time, however often a
    // page is drawn again. A context made for one report takes it when made; the viewer's, at each open.
    LocalTime documentTime;
    Delimiters delimiters;
    const VariableTable* variables = nullptr; // none: every "$" look-up is a missing variable
    double barWidth = 1;                      // the header's BARWIDTH as written
    double topMargin = 0;                     // TM in twips, which the printer adds to given y positions
    std::string unpackedDirectory;            // where an unpacked report's pictures lie; "" for others
    std::string reportDirectory;              // the folder of the report as opened: relative pictures
    TextEncoding textEncoding = TextEncoding::Utf8; // how every text run of the report is decoded
    ReadPolicy readPolicy;                          // which picture files may be read
    FirstRefusal refusedPicture;                    // the first picture the read policy refused
    // The one rendering state of the report's screen pages, printed pages and measured pages: what a
    // page leaves behind is where the next one starts, whichever walk it was.
    RenderState renderState;

    // The viewer's settings.
    double zoom = 1;       // 1 = 100 %
    bool execFlag = false; // EXEC commands run only while this is set
    bool execSeen = false; // set by every EXEC that passes the ExecFlag test
    std::string findText;  // text runs holding it are highlighted; empty: none
    bool matchCase = false;
    // The current find match, drawn in a stronger colour than the others: the matchLine-th line (from 0)
    // holding findText on page matchPage (0: none).
    int matchPage = 0;
    long long matchLine = 0;
    int pageNumber = 1; // drawn by PAG
};

// Gives context the values of the loaded document its pages are drawn with: the header's delimiters,
// bar width and TM, the document's variables, text encoding and unpacked members, reportDirectory,
// where its relative pictures are found, and the rendering state its first page starts from. The
// context then refers to the document's variables.
void BindLoadedDocument(RenderContext& context, const ReportDocument& document,
                        const std::string& reportDirectory);

} // namespace tyx
