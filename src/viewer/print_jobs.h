#pragma once

#include "common/message_id.h"
#include "render/printer_service.h"

#include <functional>
#include <optional>
#include <string>

namespace tyx {

class UserDialogs;
struct PrintJobResult;
class ViewerController;
class ViewerView;

// What the print dialog hands to the print job.
struct PrintRequest {
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    bool wholeDocument = true; // the range is ignored
    PrintDestination destination;
};

// The message that tells why the dialog cannot print the request as typed (the first page after the
// last, a page above the page limit, no copy), or nothing when it can. A range past the report's end is
// found only when the pages are located (Msg::PageRangeGoesBeyondEnd), and prints nothing either.
std::optional<Msg> PrintRequestProblem(const PrintRequest& request);

// The printer the viewer's jobs print on: the system's default until the print dialog chooses another,
// with the copies last asked for. It lives as long as the viewer.
struct ViewerPrinter {
    std::string name; // "": the default printer
    int copies = 1;
};

// Hears each page a viewer job has printed, with the status text told for it; false cancels the job.
using ViewerPrintProgress = std::function<bool(int page, const std::string& status)>;

// The viewer's two print jobs: the whole report on the viewer's printer (imprime) and the print dialog
// with its range or whole-report job (printsetup). Both walk the report page by page through the
// printer renderer, each page starting with the line position at TM, and leave the current page as it
// was. Messages go to dialogs, progress to the status text and to progress, which may cancel the job:
// a cancelled job discards what it printed (no half file) and says so (Msg::PrintingCancelledNothingPrinted).
class ViewerPrinting {
public:
    ViewerPrinting(ViewerController& controller, ViewerView& view, UserDialogs& dialogs,
                   PrinterService& printers, ViewerPrinter& printer, ViewerPrintProgress progress = {});

    // Prints every page from 1 to the end, locating pages as it goes ("Printing page N of M"), then
    // shows the page again and tells what was sent (SentStatusText). Refused
    // (Msg::PrintingNotAllowedForReport) unless PRINT_ALLOWED is exactly "Y", and not tried without a
    // default printer (Msg::NoDefaultPrinterChooseOne); a report of more than
    // kPagesPrintedWithoutAsking counted pages is printed only after the user agrees.
    void printWholeReport();
    // Asks the print dialog (nothing: cancelled) and prints what it asks for. Refused
    // (Msg::PrintingNotAllowedForReport) when PRINT_ALLOWED is "N" in any case. A printer chosen in the
    // dialog becomes the viewer's printer; a PDF file is written for this job only.
    void printWithDialog(const std::function<std::optional<PrintRequest>()>& askDialog);
    // The device name of the viewer's printer: the one chosen last, else the system's default.
    std::string printerName() const;

private:
    void wholeReportJob(const PrintDestination& destination);
    void rangeJob(const PrintRequest& request);
    // Locates every page when the range is not located yet ("Page N of M" while measuring).
    void locateRange(int fromPage, int toPage);
    // Tells progress of a printed page, and the status text with tellStatus; false when progress cancels.
    bool pagePrinted(int page, bool tellStatus);
    // The status after a job was handed over: its pages, printer (or file) and job number.
    void showSent(const PrintJobResult& result, const PrintDestination& destination);
    // The job did not print: cancelled (Msg::PrintingCancelledNothingPrinted), a printer not installed
    // (Msg::PrinterNotInstalled and its name) or another
    // printer failure (Msg::PrinterCannotBeUsedCheck with what the system said, titled 169).
    void showFailure(const PrintJobResult& result, const PrintDestination& destination);

    ViewerController& m_controller;
    ViewerView& m_view;
    UserDialogs& m_dialogs;
    PrinterService& m_printers;
    ViewerPrinter& m_printer;
    ViewerPrintProgress m_progress;
};

} // namespace tyx
