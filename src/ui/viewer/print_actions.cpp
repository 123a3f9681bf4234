/*
 * Runs the viewer's two print actions against one printer record kept for the whole process, so a
 * printer or copies chosen in the dialog carry over to later jobs. Each action makes a progress
 * box that lives for the call, wraps it as the page callback, and hands both to a new
 * ViewerPrinting; the dialog action also passes a function that shows PrintDialog and returns its
 * request.
 */
#include "ui/viewer/print_actions.h"

#include "platform/qt_text.h"
#include "ui/viewer/print_dialog.h"
#include "ui/viewer/work_progress.h"
#include "viewer/print_jobs.h"
#include "viewer/viewer_controller.h"

namespace tyx {

namespace {

// The viewer's printer: the system's current printer of this process.
ViewerPrinter& CurrentPrinter() {
    // A function-local static, made on first use and shared by every call in the process.
    static ViewerPrinter printer;
    return printer;
}

// The progress of a print job in progress box.
ViewerPrintProgress ProgressIn(WorkProgress& box, ViewerController& controller) {
    // Captures by reference, so the callback may only run while box lives; the page total is read
    // again at each step.
    return [&box, &controller](int page, const std::string& status) {
        return box.step(page, controller.document().pageCount(), FromReportText(status));
    };
}

} // namespace

std::string ViewerPrinterName(PrinterService& printers) {
    // An empty name means no printer was chosen yet, so the system default is used.
    return CurrentPrinter().name.empty() ? printers.defaultPrinter() : CurrentPrinter().name;
}

void PrintWholeReport(ViewerController& controller, ViewerView& view, UserDialogs& dialogs,
                      PrinterService& printers, QWidget* parent) {
    WorkProgress progress(parent);
    ViewerPrinting(controller, view, dialogs, printers, CurrentPrinter(), ProgressIn(progress, controller))
        .printWholeReport();
}

void PrintWithDialog(ViewerController& controller, ViewerView& view, UserDialogs& dialogs,
                     PrinterService& printers, QWidget* parent) {
    WorkProgress progress(parent);
    ViewerPrinting printing(controller, view, dialogs, printers, CurrentPrinter(),
                            ProgressIn(progress, controller));
    printing.printWithDialog([&] {
        PrintDialog dialog(printers, dialogs, controller.session().currentPage, printing.printerName(),
                           parent);
        dialog.exec();
        return dialog.request();
    });
}

} // namespace tyx
