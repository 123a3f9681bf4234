/*
 * Runs the viewer's two print paths against the loaded report: the one-click whole-report print
 * and the dialog print with its range. Both end in PrintReportPages, which calls pagePrinted back
 * for each page, so the status text and the progress hook can follow it and cancel it. A range job
 * first makes sure both ends of its range are located, then puts the current page back. Results go
 * to showSent or showFailure. ViewerPrinter is shared state: the dialog path writes its copies and
 * chosen printer into it, and later one-click prints reuse them.
 */
#include "viewer/print_jobs.h"

#include "common/language.h"
#include "common/read_key.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "render/print_job.h"
#include "report/page_index.h"
#include "viewer/print_decisions.h"
#include "viewer/viewer_controller.h"

namespace tyx {

ViewerPrinting::ViewerPrinting(ViewerController& controller, ViewerView& view, UserDialogs& dialogs,
                               PrinterService& printers, ViewerPrinter& printer, ViewerPrintProgress progress)
    : m_controller(controller), m_view(view), m_dialogs(dialogs), m_printers(printers), m_printer(printer),
      m_progress(std::move(progress)) {}

void ViewerPrinting::printWholeReport() {
    const std::string printer = printerName();
    const ReportDocument& document = m_controller.document();
    // pages is 0 while the count is still running, and AskBeforePrintingAtOnce lets that through;
    // the question is asked only when the job would go ahead (a report loaded and allowed), so a
    // refused report gets only the refusal from wholeReportJob.
    const int pages = document.pageCount();
    // A long report is printed only when the user says so: the button prints without a dialog.
    if (m_controller.hasReport() && document.header().printAllowed && AskBeforePrintingAtOnce(pages) &&
        !m_dialogs.askYesNo(MessageIcon::Question, Message(Msg::TyxReportViewer),
                            PrintAtOnceText(printer, pages) + "?"))
        return;
    // An empty printer here (none chosen and no system default) is refused inside wholeReportJob
    // with the how-to-choose message; the empty braces leave the PDF file unset.
    wholeReportJob({printer, {}});
}

// The last dialog choice wins; with none, the system default is asked for on each call, so a
// changed default is followed.
std::string ViewerPrinting::printerName() const {
    return m_printer.name.empty() ? m_printers.defaultPrinter() : m_printer.name;
}

void ViewerPrinting::printWithDialog(const std::function<std::optional<PrintRequest>()>& askDialog) {
    if (!m_controller.hasReport())
        return;
    // The dialog refuses only "N"; the whole-report job refuses everything but "Y".
    if (ToUpper(ReadKey(m_controller.document().documentPath(), "PRINT_ALLOWED")) == "N") {
        m_dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                              Message(Msg::PrintingNotAllowedForReport));
        return;
    }
    const std::optional<PrintRequest> request = askDialog();
    if (!request)
        return;
    // Copies always carry over to later one-click prints, but a PDF destination leaves the
    // remembered printer as it was, so the next Print goes to that printer again.
    m_printer.copies = request->copies;
    if (request->destination.pdfFile.empty())
        m_printer.name = request->destination.printer;
    if (request->wholeDocument)
        wholeReportJob(request->destination);
    else
        rangeJob(*request);
}

void ViewerPrinting::wholeReportJob(const PrintDestination& destination) {
    ReportDocument& document = m_controller.document();
    if (!m_controller.hasReport())
        return;
    if (!document.header().printAllowed) {
        m_dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                              Message(Msg::PrintingNotAllowedForReport));
        return;
    }
    // Without a default printer there is nothing to try: the user is told how to choose one.
    if (destination.printer.empty() && destination.pdfFile.empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::PrinterError),
                              Message(Msg::NoDefaultPrinterChooseOne));
        return;
    }
    // Starts at page 1 with 0 where rangeJob passes its last page; the header's top margin sets
    // where each page's lines begin.
    const PrintJobRequest request{ReportDocumentSetup(document, destination, m_printer.copies), 1, 0,
                                  document.header().topMargin};
    m_view.setBusy(true);
    const PrintJobResult result =
        PrintReportPages(document, m_controller.renderContext(), m_printers, request,
                         [this](int page) { return pagePrinted(page, true); });
    m_view.setBusy(false);
    if (result.end != PrintJobEnd::Printed) {
        showFailure(result, destination);
        return;
    }
    showSent(result, destination);
    // Applying the current zoom again redraws the page on screen after the job has walked the
    // report.
    m_controller.zoomTo(m_controller.zoom());
}

// A whole-document request skips the range test but still needs a copy: from 3 to 2 fails, from 1
// to 5 with 1 copy passes, 0 copies always fails. Every failure gives the same message.
std::optional<Msg> PrintRequestProblem(const PrintRequest& request) {
    const bool rangeFits =
        request.wholeDocument || (request.fromPage >= 1 && request.fromPage <= request.toPage &&
                                  request.toPage <= PageIndex::kMaxPages);
    if (rangeFits && request.copies >= 1)
        return std::nullopt;
    return Msg::InvalidPageRangeNumberOf;
}

void ViewerPrinting::rangeJob(const PrintRequest& request) {
    ReportDocument& document = m_controller.document();
    // Locating may walk the whole report; only after it can known() tell whether the range's ends
    // exist.
    locateRange(request.fromPage, request.toPage);
    const PageIndex& index = document.pageIndex();
    // After locating, an unknown end means the report stopped before it, e.g. pages 5 to 9 of a
    // 7-page report.
    if (!index.known(request.fromPage) || !index.known(request.toPage)) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxReportViewer),
                              Message(Msg::PageRangeGoesBeyondEnd));
        return;
    }
    const PrintJobRequest job{ReportDocumentSetup(document, request.destination, m_printer.copies),
                              request.fromPage, request.toPage, document.header().topMargin};
    m_view.setBusy(true);
    const PrintJobResult result = PrintReportPages(document, m_controller.renderContext(), m_printers, job,
                                                   [this](int page) { return pagePrinted(page, false); });
    m_view.setBusy(false);
    if (result.end == PrintJobEnd::Printed)
        showSent(result, request.destination);
    else
        showFailure(result, request.destination);
}

void ViewerPrinting::showSent(const PrintJobResult& result, const PrintDestination& destination) {
    // A PDF file's name is shown in the status in place of the printer.
    const std::string& name = destination.pdfFile.empty() ? destination.printer : destination.pdfFile;
    m_controller.status().showResult(SentStatusText(result.pagesPrinted, name, result.status.jobId));
}

bool ViewerPrinting::pagePrinted(int page, bool tellStatus) {
    const std::string status =
        "Printing page " + ToText(page) + " of " + m_controller.document().pageCountText();
    if (tellStatus)
        m_controller.status().show(status);
    // Without a progress hook the job never cancels; with one, its false stops the job after this
    // page.
    return !m_progress || m_progress(page, status);
}

void ViewerPrinting::locateRange(int fromPage, int toPage) {
    ReportDocument& document = m_controller.document();
    if (document.pageIndex().known(fromPage) && document.pageIndex().known(toPage))
        return;
    // The locating callback moves the session's current page as it goes; remembered puts it back
    // so the range job leaves the viewer on the page it showed.
    int& currentPage = m_controller.session().currentPage;
    const int remembered = currentPage;
    m_view.setBusy(true);
    document.locateLastPage(m_controller.renderContext().renderState, [&](int page) {
        currentPage = page;
        m_controller.status().show("Page " + ToText(page) + " of " + document.pageCountText());
    });
    m_view.setBusy(false);
    currentPage = remembered;
    // The count is now known, so the status is written as a page-count text, which later refreshes
    // recognise by tellsPageCount.
    m_controller.status().showPageCount(m_controller.pageStatusText());
}

void ViewerPrinting::showFailure(const PrintJobResult& result, const PrintDestination& destination) {
    if (result.end == PrintJobEnd::Cancelled) {
        m_dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                              Message(Msg::PrintingCancelledNothingPrinted));
        return;
    }
    // A missing printer is named only for printer destinations; a PDF job with the same failure
    // gets the general message.
    if (result.status.failure == PrinterFailure::PrinterInformation && destination.pdfFile.empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::PrinterError),
                              Message(Msg::PrinterNotInstalled) + " " + destination.printer);
        return;
    }
    const std::string& detail = result.status.detail;
    // The system's detail, when there is one, follows after a blank line.
    m_dialogs.showMessage(MessageIcon::Error, Message(Msg::PrinterError),
                          Message(Msg::PrinterCannotBeUsedCheck) + (detail.empty() ? "" : "\n\n" + detail));
}

} // namespace tyx
