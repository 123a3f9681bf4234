#pragma once

#include "platform/cups_job.h"
#include "platform/pdf_surface.h"
#include "render/printer_service.h"

#include <QPageLayout>
#include <QString>
#include <chrono>
#include <map>
#include <memory>
#include <string>

class QFileDevice;

namespace tyx {

// The CUPS printers as QPrinterInfo and QPrinter find them, and PDF files, all drawn by the project's
// own PDF surface. A printer's pages are written as PDF into a spool file with the printer's own paper
// and printable area, then handed to CUPS over its own protocol, whose answer tells whether the job was
// taken.
// A PDF file is written beside its name and takes it only when complete. Each document starts with a
// fresh surface (arial, 8 points, line width 1). A printer system that does not answer (no CUPS
// scheduler) is told apart from a printer that is missing or refuses the job: the first passes, the
// others are the report's to mend.
class QtPrinterService final : public PrinterService {
public:
    // spoolFolder: where a printer's pages wait for CUPS; the system's temporary folder when empty.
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
    PrinterStatus startOnPrinter(const DocumentSetup& setup, PdfPaper& paper);
    PrinterStatus startOnFile(const DocumentSetup& setup, PdfPaper& paper);
    PrinterStatus submit();
    // The failure to tell when the printer system was asked and failed: SystemUnavailable when its
    // scheduler does not answer, else failure.
    static PrinterFailure UnlessSystemSilent(PrinterFailure failure);
    // Forgets the document and its output.
    void finish();

    std::unique_ptr<PdfSurface> m_surface;
    // The PDF file being written, or for a printer the spool file that holds its pages until CUPS has taken
    // them.
    std::unique_ptr<QFileDevice> m_output;
    bool m_toPrinter = false;
    bool m_documentOpen = false;
    DocumentSetup m_setup;
    QString m_media; // the printer's paper as CUPS names it
    struct PrinterPage {
        QPageLayout layout;
        std::chrono::steady_clock::time_point read;
        std::unique_ptr<CupsDestination> queue; // found at the first job
    };
    std::map<std::pair<QString, int>, PrinterPage> m_printerPages; // by printer and orientation
    QString m_spoolFolder;
};

} // namespace tyx
