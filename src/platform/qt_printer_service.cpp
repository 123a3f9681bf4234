#include "platform/qt_printer_service.h"

#include "platform/cups_job_state.h"
#include "platform/qt_text.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>

namespace tyx {

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr int kSpoolerTimeoutMs = 60000;
constexpr int kSchedulerQuestionMs = 10000;
const QString kSpoolFilePrefix = QStringLiteral("tyx-print-");

// True unless lpstat says that the CUPS scheduler is not running (or does not answer at all). Without
// lpstat nothing can be told, and nothing can be printed either: the failure stands as it is.
bool SchedulerAnswers() {
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    if (!lpstat.waitForStarted())
        return true;
    if (!lpstat.waitForFinished(kSchedulerQuestionMs)) {
        lpstat.kill();
        lpstat.waitForFinished();
        return false;
    }
    return !QString::fromLocal8Bit(lpstat.readAllStandardOutput()).contains(QStringLiteral("not running"));
}

QPageLayout::Orientation PageOrientation(int orientation) {
    return orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PrinterStatus Failed(PrinterFailure failure, const QString& detail) {
    return {failure, ToCoreText(detail)};
}

} // namespace

QtPrinterService::QtPrinterService(std::string spoolFolder)
    : m_surface(std::make_unique<QPainterSurface>()),
      m_spoolFolder(spoolFolder.empty() ? QDir::tempPath() : QString::fromStdString(spoolFolder)) {
    QDir().mkpath(m_spoolFolder);
}

void QtPrinterService::removeLeftSpoolFiles() const {
    QDir folder(m_spoolFolder);
    for (const QString& name : folder.entryList({kSpoolFilePrefix + QStringLiteral("*")}, QDir::Files))
        folder.remove(name);
}

PrinterFailure QtPrinterService::UnlessSystemSilent(PrinterFailure failure) {
    return SchedulerAnswers() ? failure : PrinterFailure::SystemUnavailable;
}

QtPrinterService::~QtPrinterService() {
    abortDocument();
}

PrinterList QtPrinterService::installedPrinters() {
    PrinterList list;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        list.names.push_back(ToCoreText(name));
    // CUPS answers an empty list when its scheduler cannot be reached: no printer can be used either way.
    if (list.names.empty())
        list.status = {UnlessSystemSilent(PrinterFailure::PrinterInformation), {}};
    return list;
}

std::string QtPrinterService::defaultPrinter() {
    return ToCoreText(QPrinterInfo::defaultPrinterName());
}

PrinterStatus QtPrinterService::startDocument(const DocumentSetup& setup) {
    abortDocument();
    m_setup = setup;
    PrinterStatus status = setup.destination.pdfFile.empty() ? startOnPrinter(setup) : startOnFile(setup);
    if (status.ok())
        status = beginPainting(setup);
    if (!status.ok())
        finish(false);
    return status;
}

PrinterStatus QtPrinterService::startOnPrinter(const DocumentSetup& setup) {
    const QString name = FromReportText(setup.destination.printer);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (name.isEmpty() || info.isNull())
        return Failed(UnlessSystemSilent(PrinterFailure::PrinterInformation), name);
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!m_printer->setPageOrientation(PageOrientation(setup.orientation)))
        return Failed(PrinterFailure::PrinterError, name);
    // A file name without ".pdf" keeps the printer's own engine, paper and printable area, and makes it
    // write its PDF there instead of submitting it.
    m_spoolFile = std::make_unique<QTemporaryFile>(m_spoolFolder + QStringLiteral("/") + kSpoolFilePrefix +
                                                   QStringLiteral("XXXXXX"));
    if (!m_spoolFile->open())
        return Failed(PrinterFailure::PrinterError, m_spoolFile->fileName());
    m_spoolFile->close();
    m_printer->setOutputFileName(m_spoolFile->fileName());
    return {};
}

// A PDF file has the report's own page with nothing unprintable: the page as laid out.
PrinterStatus QtPrinterService::startOnFile(const DocumentSetup& setup) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(FromReportText(setup.destination.pdfFile));
    const QSizeF portrait(std::min(setup.pageWidth, setup.pageLength) / kTwipsPerPoint,
                          std::max(setup.pageWidth, setup.pageLength) / kTwipsPerPoint);
    const QPageLayout layout(QPageSize(portrait, QPageSize::Point), PageOrientation(setup.orientation),
                             QMarginsF(), QPageLayout::Point);
    if (!m_printer->setPageLayout(layout))
        return Failed(PrinterFailure::PrinterError, FromReportText(setup.destination.pdfFile));
    return {};
}

PrinterStatus QtPrinterService::beginPainting(const DocumentSetup& setup) {
    m_printer->setDocName(FromReportText(setup.title));
    m_surface = std::make_unique<QPainterSurface>();
    if (!m_surface->begin(*m_printer, QPainterSurface::unitsPerTwip(*m_printer)))
        return Failed(PrinterFailure::PrinterError, m_printer->outputFileName());
    m_outputWritten = true;
    // The painter's origin is the printable area's top-left corner.
    m_surface->setOrigin(setup.leftMargin, 0);
    return {};
}

PrinterStatus QtPrinterService::newPage() {
    if (!m_printer || !m_printer->newPage())
        return {PrinterFailure::PrinterError, {}};
    return {};
}

PrinterStatus QtPrinterService::endDocument() {
    if (!m_printer)
        return {PrinterFailure::PrinterError, {}};
    m_surface->end();
    if (m_printer->printerState() == QPrinter::Error) {
        const QString output = m_printer->outputFileName();
        finish(false);
        return Failed(PrinterFailure::PrinterError, output);
    }
    const PrinterStatus submitted = m_spoolFile ? submit() : PrinterStatus{};
    finish(submitted.ok());
    return submitted;
}

// Hands the spool file to CUPS with the options Qt's own submission gives a job.
PrinterStatus QtPrinterService::submit() {
    QStringList arguments{
        QStringLiteral("-d"), m_printer->printerName(),
        QStringLiteral("-t"), m_printer->docName(),
        QStringLiteral("-o"), QStringLiteral("media=") + m_printer->pageLayout().pageSize().key()};
    if (m_setup.copies > 1)
        arguments << QStringLiteral("-n") << QString::number(m_setup.copies);
    if (m_printer->pageLayout().orientation() == QPageLayout::Landscape)
        arguments << QStringLiteral("-o") << QStringLiteral("landscape");
    arguments << QStringLiteral("--") << m_spoolFile->fileName();
    QProcess lp;
    lp.start(QStringLiteral("lp"), arguments);
    if (!lp.waitForStarted() || !lp.waitForFinished(kSpoolerTimeoutMs)) {
        lp.kill();
        lp.waitForFinished();
        return Failed(UnlessSystemSilent(PrinterFailure::PrinterError),
                      QStringLiteral("lp: ") + lp.errorString());
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return Failed(UnlessSystemSilent(PrinterFailure::PrinterError),
                      QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
    // Taken is not yet printed: a job cancelled or deleted (with its printer) at once was not.
    if (const auto job = JobIdOfLpAnswer(lp.readAllStandardOutput().toStdString()))
        if (const auto refusal = WhyJobWillNotPrint(*job))
            return {UnlessSystemSilent(PrinterFailure::PrinterError), *refusal};
    return {};
}

void QtPrinterService::abortDocument() {
    if (m_printer)
        finish(false);
}

void QtPrinterService::finish(bool keepOutput) {
    m_surface->end();
    // A PDF file is removed only once it was written over: a refused start leaves a file alone.
    if (m_outputWritten && !keepOutput && !m_spoolFile)
        QFile::remove(m_printer->outputFileName());
    m_outputWritten = false;
    m_spoolFile.reset();
    m_printer.reset();
}

} // namespace tyx
