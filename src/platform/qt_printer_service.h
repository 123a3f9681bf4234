#pragma once

#include "platform/qpainter_surface.h"
#include "render/printer_service.h"

#include <QString>
#include <memory>

class QPrinter;
class QTemporaryFile;

namespace tyx {

// The CUPS printers through QPrinter and QPrinterInfo, and PDF files through QPrinter's PDF output.
// A printer's pages are written as PDF into a spool file with the printer's own paper and printable
// area, then handed to the spooler with lp, whose answer tells whether the job was taken: Qt's own
// submission does not report a refused job. Each document starts with a fresh surface (arial, 8 points,
// line width 1).
class QtPrinterService final : public PrinterService {
public:
    QtPrinterService();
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

private:
    PrinterStatus startOnPrinter(const DocumentSetup& setup);
    PrinterStatus startOnFile(const DocumentSetup& setup);
    PrinterStatus beginPainting(const DocumentSetup& setup);
    PrinterStatus submit();
    // Ends painting and forgets the document; its output is removed unless keepOutput.
    void finish(bool keepOutput);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTemporaryFile> m_spoolFile; // a printer's pages until lp has taken them
    std::unique_ptr<QPainterSurface> m_surface;
    bool m_outputWritten = false; // painting began: the output file (or spool file) was opened
    DocumentSetup m_setup;
};

} // namespace tyx
