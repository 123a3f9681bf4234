/*
 * Entry points for printing from the viewer. Each call makes a printer service and a
 * ViewerPrinting over one process-wide printer. The call then either prints the whole report or
 * lets PrintDialog build the request from the report's current page, its page count and the
 * printer's name.
 */
#include "viewer/print_actions.h"

#include "platform/qt_printer_service.h"
#include "viewer/model/print_jobs.h"
#include "viewer/model/viewer_controller.h"
#include "viewer/print_dialog.h"

namespace tyx {

namespace {

// The viewer's printer: the system's current printer of this process.
ViewerPrinter& CurrentPrinter() {
    // A function-local static, so the printer chosen in one call is the one the next call starts
    // from.
    static ViewerPrinter printer;
    return printer;
}

} // namespace

void PrintWholeReport(ViewerController& controller, ViewerView& view, UserDialogs& dialogs) {
    QtPrinterService printers;
    ViewerPrinting(controller, view, dialogs, printers, CurrentPrinter()).printWholeReport();
}

void PrintWithDialog(ViewerController& controller, ViewerView& view, UserDialogs& dialogs, QWidget* parent) {
    QtPrinterService printers;
    ViewerPrinting printing(controller, view, dialogs, printers, CurrentPrinter());
    // The dialog reads the current page and page count when the lambda runs, and its request()
    // becomes the lambda's result handed back to printing.
    printing.printWithDialog([&] {
        const ReportDocument& document = controller.document();
        PrintDialog dialog(printers, dialogs, document.currentPage(), document.pageCount(),
                           printing.printerName(), parent);
        dialog.exec();
        return dialog.request();
    });
}

} // namespace tyx
