#pragma once

#include "platform/qpainter_surface.h"
#include "render/printer_service.h"

#include <QString>
#include <memory>
#include <string>

class QPrinter;
class QTemporaryFile;

namespace tyx {

// The CUPS printers through QPrinter and QPrinterInfo, and PDF files through QPrinter's PDF output.
// A printer's pages are written as PDF into a spool file with the printer's own paper and printable
// area, then handed to the spooler with lp, whose answer tells whether the job was taken: Qt's own
// submission does not report a refused job. Each document starts with a fresh surface (arial, 8 points,
// line width 1). A printer system that does not answer (no CUPS scheduler) is told apart from a printer
// that is missing or refuses the job: the first passes, the others are the report's to mend.
class QtPrinterService final : public PrinterService {
public:
    // spoolFolder: where a printer's pages wait for lp; the system's temporary folder when empty.
    explicit QtPrinterService(std::string spoolFolder = {});
    ~QtPrinterService() override;
    QtPrinterService(const QtPrinterService&) = delete;
    QtPrinterService& operator=(const QtPrinterService&) = delete;

    PrinterList installedPrinters() override;
    std::string defaultPrinter() override;
    PrinterStatus startDocument(const DocumentSetup& setup) override;
    Surface& surface() override { return *m_surface; }
    PrinterStatus newPage() override;
    PrinterStatus endDocument() override;
    void abortDocument() override;
    // Removes the spool files that a process ended while printing left in the spool folder; only for a
    // spool folder no other process uses.
    void removeLeftSpoolFiles() const;

private:
    PrinterStatus startOnPrinter(const DocumentSetup& setup);
    PrinterStatus startOnFile(const DocumentSetup& setup);
    PrinterStatus beginPainting(const DocumentSetup& setup);
    PrinterStatus submit();
    // The failure to tell when the printer system was asked and failed: SystemUnavailable when its
    // scheduler does not answer, else failure.
    static PrinterFailure UnlessSystemSilent(PrinterFailure failure);
    // Ends painting and forgets the document; its output is removed unless keepOutput.
    void finish(bool keepOutput);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTemporaryFile> m_spoolFile; // a printer's pages until lp has taken them
    std::unique_ptr<QPainterSurface> m_surface;
    bool m_outputWritten = false; // painting began: the output file (or spool file) was opened
    DocumentSetup m_setup;
    QString m_spoolFolder;
};

} // namespace tyx
