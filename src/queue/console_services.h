#pragma once

#include <string>

namespace tyx {

class Clock;
class PrinterService;
class ProcessStarter;
class Settings;
class Shell;
class UserDialogs;
class Zip;

// The outside services and places the print server works with. The caller owns them all.
struct ConsoleServices {
    const Settings& settings;
    UserDialogs& dialogs;
    PrinterService& printer;
    ProcessStarter& processes;
    Shell& shell; // EXEC commands of printed reports
    const Clock& clock;
    Zip& zip;
    // The tyx program that shows reports handed over by OPEN_VIEW; empty without a display, where nobody
    // would see a viewer: such reports are then held.
    std::string viewerProgram;
    std::string tempDirectory; // where packed reports are unpacked and documents keep their copies
};

} // namespace tyx
