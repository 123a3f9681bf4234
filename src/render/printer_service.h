#pragma once

#include <string>
#include <vector>

namespace tyx {

class Surface;

// Why a printer operation failed, numbered as the print jobs tell the failures apart.
enum class PrinterFailure {
    None = 0,
    PrinterError = 482,       // the printer refused the document, a setting (the orientation) or a page
    PrinterInformation = 484, // the installed printers, or the one named, cannot be found
    // The printer system (the CUPS scheduler) does not answer: a passing state, not the report's fault.
    SystemUnavailable = 486,
};

// How a printer operation ended.
struct PrinterStatus {
    PrinterFailure failure = PrinterFailure::None;
    std::string detail; // what the system said, or the name it concerns; shown under the message
    int jobId = 0;      // the spooler's number of the job a printer's endDocument handed over

    bool ok() const { return failure == PrinterFailure::None; }
};

// The installed printers by device name, in the system's order.
struct PrinterList {
    std::vector<std::string> names;
    PrinterStatus status; // PrinterInformation when the list cannot be read or holds no printer
};

// Where a document goes: an installed printer, or a PDF file when pdfFile is set.
struct PrintDestination {
    std::string printer; // device name
    std::string pdfFile;
    bool operator==(const PrintDestination&) const = default;
};

// What a document is started with.
struct DocumentSetup {
    PrintDestination destination;
    int copies = 1;            // on a printer; a PDF file holds each page once
    int orientation = 1;       // 1 portrait, 2 landscape
    double leftMargin = 0;     // twips: x = 0 lies this far right of the printable area's left edge
    double pageWidth = 11907;  // twips, as the report's page is laid out (after the orientation); the
    double pageLength = 16840; // paper of a PDF file, as a printer uses its own
    std::string title;         // the job's name in the printer queue
};

// The system's printers. A document is started, drawn page by page on surface() and ended; the pages
// reach the printer or the file only when it ends. Each surface page's y = 0 is the top of the printable
// area. Failures are returned, never thrown. A failed startDocument or endDocument leaves nothing behind;
// after a failed newPage the caller aborts the document.
class PrinterService {
public:
    virtual ~PrinterService() = default;

    // The installed printers.
    virtual PrinterList installedPrinters() = 0;
    // The device name of the system's default printer, or "" when there is none.
    virtual std::string defaultPrinter() = 0;
    // Starts a document on the destination with the setup's copies, orientation and left margin.
    // PrinterInformation when the printer is not installed; PrinterError when it refuses the orientation
    // or the output cannot be opened.
    virtual PrinterStatus startDocument(const DocumentSetup& setup) = 0;
    // Where the current page is drawn (twips); valid from startDocument to endDocument or abortDocument.
    virtual Surface& surface() = 0;
    // Ends the current sheet; drawing continues on the next, with the same font, colour and pen.
    virtual PrinterStatus newPage() = 0;
    // Ends the document and hands it to the spooler (or completes the file); no blank sheet follows. On a
    // printer, the status carries the spooler's job number.
    virtual PrinterStatus endDocument() = 0;
    // Discards the document being built: nothing reaches the printer, no file is left.
    virtual void abortDocument() = 0;
};

} // namespace tyx
