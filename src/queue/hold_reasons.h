#pragma once

#include "common/message_id.h"

#include <string>

namespace tyx {

// Why the print server keeps a report as a held report, in two forms: the sentence the status line
// tells ("The report names a printer that is not installed and is kept as a held report: …"), and
// the cause alone that the job log, the held list and the web pages show beside the report's name
// ("Printer not installed: …"), where the rest goes without saying.
struct HoldReason {
    Msg sentence;
    Msg cause;
};

namespace held {
inline constexpr HoldReason kNotWrittenInFull{Msg::ReportCannotBeWrittenInFull, Msg::HeldNotWrittenInFull};
inline constexpr HoldReason kCannotBeRead{Msg::ReportCannotBeReadNeeds, Msg::HeldCannotBeRead};
inline constexpr HoldReason kNotPreparedForForwarding{Msg::ReportCannotBePreparedFor,
                                                      Msg::HeldCannotBePreparedForForwarding};
inline constexpr HoldReason kForwardedTooOften{Msg::ReportForwardedFromConsoleTo, Msg::HeldForwardedTooOften};
inline constexpr HoldReason kAsksForViewer{Msg::ReportAsksToBeShown, Msg::HeldAsksForViewerWithoutDisplay};
inline constexpr HoldReason kTooManyViewers{Msg::ReportKeptHeldReportBecause, Msg::HeldTooManyViewers};
inline constexpr HoldReason kPrinterNotInstalled{Msg::ReportNamesPrinterNotInstalled,
                                                 Msg::HeldPrinterNotInstalled};
inline constexpr HoldReason kPrintingFailed{Msg::ReportCannotBePrintedKept, Msg::HeldPrintingFailed};
inline constexpr HoldReason kNotConvertible{Msg::FileCannotBeMadeInto, Msg::HeldCannotBeMadeIntoReport};
inline constexpr HoldReason kFileOutsideReadPaths{Msg::ReportNamesFileOutsideFolders,
                                                  Msg::HeldFileOutsideReadPaths};
inline constexpr HoldReason kFileNotRegular{Msg::ReportNamesFileNotRegular, Msg::HeldFileNotRegular};
inline constexpr HoldReason kPrivateFile{Msg::ReportNamesConnectionFileHolds, Msg::HeldPrivateFile};
inline constexpr HoldReason kFileTooLarge{Msg::ReportNamesFileLargerThan, Msg::HeldFileTooLarge};
inline constexpr HoldReason kEndedWhileWorking{Msg::ConsoleEndedWhileWorkingOn, Msg::HeldEndedWhileWorking};
inline constexpr HoldReason kTemplateUnreadable{Msg::DataFilesTemplateCannotBe, Msg::HeldTemplateUnreadable};
} // namespace held

// The cause with its detail: "Printer not installed: LASER2", or the cause alone without one.
std::string HeldCauseText(const HoldReason& reason, const std::string& detail);

} // namespace tyx
