#pragma once

#include <string>

class QWidget;

namespace tyx {

class PrinterService;
class UserDialogs;
class ViewerController;
class ViewerView;

// The toolbar's print buttons on the system's printers. The printer chosen in the print dialog, and
// the copies, stay the viewer's printer for later jobs.

// Both show a progress box over parent with Cancel while pages print.

// The device name the viewer prints on: the one chosen last in the print dialog, else the system's default.
std::string ViewerPrinterName(PrinterService& printers);
// imprime: the whole report on the viewer's printer.
void PrintWholeReport(ViewerController& controller, ViewerView& view, UserDialogs& dialogs,
                      PrinterService& printers, QWidget* parent);
// printsetup: the print dialog over parent, then the range or the whole report it asks for.
void PrintWithDialog(ViewerController& controller, ViewerView& view, UserDialogs& dialogs,
                     PrinterService& printers, QWidget* parent);

} // namespace tyx
