#pragma once

#include <string>

namespace tyx {

class Clock;
class Mailer;
class PrinterService;
class ProcessStarter;
class Shell;
class UserDialogs;
class Zip;

// What a viewer window works with: made by the program's main, and living longer than the window.
struct ViewerServices {
    UserDialogs& dialogs;
    Shell& desktop; // opens what a report's links and EXEC commands name, once the viewer's shell allows it
    const Clock& clock;
    PrinterService& printers;  // the system's printers and PDF files
    Zip& zip;                  // packed reports
    Mailer& mailer;            // the desktop's mail composer
    ProcessStarter& processes; // the configuration's connection editor
    std::string tempDirectory; // the viewer's work files
};

} // namespace tyx
