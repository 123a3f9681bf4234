#pragma once

#include "render/printer_service.h"

#include <functional>

namespace tyx {

class ReportDocument;
struct RenderContext;

// Which pages a print job prints and how each page starts.
struct PrintJobRequest {
    DocumentSetup setup;
    int firstPage = 1; // located
    int lastPage = 0;  // 0: on to the end of the report, locating pages as they are printed
    // The line position each page starts with, from which MAXY is counted: TM in the viewer, 0 for
    // the print server. The pen always starts a page at y = TM.
    double lineStart = 0;
};

enum class PrintJobEnd { Printed, Failed, Cancelled };

// How a print job ended.
struct PrintJobResult {
    PrintJobEnd end = PrintJobEnd::Printed;
    PrinterStatus status; // why it failed, or the printer's job number
    int pagesPrinted = 0; // handed to the printer before the end; a failed or cancelled job discards them
};

// A printer as it is shown, with the printing system's number of a job it took after it when there is
// one: "office (job 42)", jobWord being the word for "job" of the page or window it is shown in.
std::string PrinterWithJobText(const std::string& printer, int printerJob, const std::string& jobWord);

// The document setup report pages are printed with: the report's orientation, left margin and page
// size, and its title (or its file's name) as the job's name.
DocumentSetup ReportDocumentSetup(const ReportDocument& document, const PrintDestination& destination,
                                  int copies);

// Hears each page once it is drawn (its number); false cancels the job.
using PrintProgress = std::function<bool(int page)>;

// Prints pages of document on a new printer document through the printer renderer on the context's
// rendering state, one report page a sheet, with a new sheet between pages and none after the last,
// then ends the document. Each page's number is the context's page number while it prints (PAG prints
// it). The job stops at the
// last page asked for, at the end of the report or at a page not located; when not even the first page
// is located nothing is printed. A failure or a cancel discards the whole document.
PrintJobResult PrintReportPages(ReportDocument& document, RenderContext& context, PrinterService& printer,
                                const PrintJobRequest& request, const PrintProgress& afterEachPage = {});

} // namespace tyx
