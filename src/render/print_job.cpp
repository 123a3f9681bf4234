/*
 * Runs a report print job on a PrinterService: the setup comes from the report header, then a
 * document is started, each page is drawn on the printer's surface through a PrinterRenderer, and
 * the document is ended or discarded. Every exit after a successful start, except the final
 * endDocument, goes through Discard, which aborts the printer document so nothing half-built
 * reaches the spooler or a file. Pages are located through the document's page index as the loop
 * reaches them.
 */
#include "render/print_job.h"

#include "common/text.h"
#include "render/printer_renderer.h"
#include "render/render_context.h"
#include "render/surface.h"
#include "report/report_document.h"

#include <utility>

namespace tyx {

namespace {

PrintJobResult Discard(PrinterService& printer, PrintJobEnd end, PrinterStatus status, int pagesPrinted) {
    printer.abortDocument();
    return {end, std::move(status), pagesPrinted};
}

} // namespace

std::string PrinterWithJobText(const std::string& printer, int printerJob, const std::string& jobWord) {
    // A job number of 0 or less means no job, so ("office", 0, "job") gives just "office".
    if (printerJob <= 0)
        return printer;
    return printer + " (" + jobWord + " " + std::to_string(printerJob) + ")";
}

DocumentSetup ReportDocumentSetup(const ReportDocument& document, const PrintDestination& destination,
                                  int copies) {
    const ReportHeader& header = document.header();
    DocumentSetup setup;
    setup.destination = destination;
    setup.copies = copies;
    setup.orientation = header.orientation;
    setup.leftMargin = header.leftMargin;
    setup.pageWidth = header.pageWidth;
    setup.pageLength = header.pageLength;
    // An empty report title falls back to the last "/"-separated field of the document's
    // deletePath.
    setup.title = header.reportTitle.empty() ? LastField(document.deletePath(), "/") : header.reportTitle;
    return setup;
}

PrintJobResult PrintReportPages(ReportDocument& document, RenderContext& context, PrinterService& printer,
                                const PrintJobRequest& request, const PrintProgress& afterEachPage) {
    if (PrinterStatus started = printer.startDocument(request.setup); !started.ok())
        return {PrintJobEnd::Failed, std::move(started), 0};
    Surface& surface = printer.surface();
    PrinterRenderer renderer(surface, context.renderState, context);
    int printed = 0;
    // A lastPage of 0 makes the bound always true, so only an unlocated page or the end of the
    // report stops the loop.
    for (int page = request.firstPage; request.lastPage == 0 || page <= request.lastPage; ++page) {
        // Checked before the new sheet, so that no blank sheet follows the last page.
        if (!document.pageIndex().known(page))
            break;
        // The first page uses the sheet startDocument opened; each later one asks for a new sheet
        // first.
        if (printed > 0)
            if (PrinterStatus next = printer.newPage(); !next.ok())
                return Discard(printer, PrintJobEnd::Failed, std::move(next), printed);
        // Every page starts its pen at x 0 and y TM, whatever the previous page left.
        surface.setCurrentX(0);
        surface.setCurrentY(context.topMargin);
        const PageWalk walk = document.renderPage(page, renderer, request.lineStart);
        ++printed;
        if (afterEachPage && !afterEachPage(page))
            return Discard(printer, PrintJobEnd::Cancelled, {}, printed);
        if (walk.reachedEnd)
            break;
    }
    // When no page was drawn the empty document is aborted rather than ended, so no blank sheet or
    // file results; the job still counts as Printed with 0 pages.
    if (printed == 0)
        return Discard(printer, PrintJobEnd::Printed, {}, 0);
    PrinterStatus ended = printer.endDocument();
    // The end follows endDocument's status, which on a printer also carries the spooler's job
    // number.
    return {ended.ok() ? PrintJobEnd::Printed : PrintJobEnd::Failed, std::move(ended), printed};
}

} // namespace tyx
