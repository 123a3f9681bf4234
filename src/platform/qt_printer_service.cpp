#include "platform/qt_printer_service.h"

#include "platform/qt_text.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>

namespace tyx {

namespace {

constexpr double kTwipsPerPoint = 20;
// How long a printer's paper and printable area are used without asking CUPS again.
constexpr std::chrono::seconds kPrinterPageLifetime(60);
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
    : m_surface(std::make_unique<PdfSurface>()),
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
    PdfPaper paper;
    const PrinterStatus status =
        setup.destination.pdfFile.empty() ? startOnPrinter(setup, paper) : startOnFile(setup, paper);
    if (!status.ok()) {
        finish();
        return status;
    }
    QFileDevice* output = m_output.get();
    m_surface = std::make_unique<PdfSurface>();
    m_surface->begin(
        paper,
        [output](std::string_view block) {
            return output->write(block.data(), static_cast<qint64>(block.size())) ==
                   static_cast<qint64>(block.size());
        },
        FromReportText(setup.title));
    m_documentOpen = true;
    return {};
}

// The printer's own paper and printable area, as Qt reads them from CUPS, kept for a while: asking CUPS
// for them took longer than printing a one-page report. The surface's origin is the printable area's
// top-left corner.
PrinterStatus QtPrinterService::startOnPrinter(const DocumentSetup& setup, PdfPaper& paper) {
    const QString name = FromReportText(setup.destination.printer);
    const auto key = std::make_pair(name, setup.orientation);
    const auto now = std::chrono::steady_clock::now();
    auto known = m_printerPages.find(key);
    if (known == m_printerPages.end() || now - known->second.read > kPrinterPageLifetime) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (name.isEmpty() || info.isNull())
            return Failed(UnlessSystemSilent(PrinterFailure::PrinterInformation), name);
        QPrinter printer(info, QPrinter::HighResolution);
        if (!printer.setPageOrientation(PageOrientation(setup.orientation)))
            return Failed(PrinterFailure::PrinterError, name);
        const QPageLayout layout = printer.pageLayout();
        known = m_printerPages.insert_or_assign(key, PrinterPage{layout, now, nullptr}).first;
    }
    const QPageLayout& layout = known->second.layout;
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    paper = {full.width(), full.height(), printable.left() * kTwipsPerPoint + setup.leftMargin,
             printable.top() * kTwipsPerPoint};
    m_media = layout.pageSize().key();
    auto spool = std::make_unique<QTemporaryFile>(m_spoolFolder + QStringLiteral("/") + kSpoolFilePrefix +
                                                  QStringLiteral("XXXXXX"));
    if (!spool->open())
        return Failed(PrinterFailure::PrinterError, spool->fileName());
    m_output = std::move(spool);
    m_toPrinter = true;
    return {};
}

// A PDF file has the report's own page with nothing unprintable: the page as laid out, on the standard
// paper it is within a point of (11907 twips across is A4).
PrinterStatus QtPrinterService::startOnFile(const DocumentSetup& setup, PdfPaper& paper) {
    const QSizeF portrait(std::min(setup.pageWidth, setup.pageLength) / kTwipsPerPoint,
                          std::max(setup.pageWidth, setup.pageLength) / kTwipsPerPoint);
    const QSize points = QPageSize(portrait, QPageSize::Point).sizePoints();
    const bool landscape = setup.orientation == 2;
    paper = {static_cast<double>(landscape ? points.height() : points.width()),
             static_cast<double>(landscape ? points.width() : points.height()), setup.leftMargin, 0};
    auto file = std::make_unique<QSaveFile>(FromReportText(setup.destination.pdfFile));
    if (!file->open(QIODevice::WriteOnly))
        return Failed(PrinterFailure::PrinterError, FromReportText(setup.destination.pdfFile));
    m_output = std::move(file);
    return {};
}

PrinterStatus QtPrinterService::newPage() {
    if (!m_documentOpen)
        return {PrinterFailure::PrinterError, {}};
    m_surface->newPage();
    return {};
}

PrinterStatus QtPrinterService::endDocument() {
    if (!m_documentOpen)
        return {PrinterFailure::PrinterError, {}};
    const QString output = m_output->fileName();
    bool written = m_surface->end();
    written = (m_toPrinter ? m_output->flush() : static_cast<QSaveFile&>(*m_output).commit()) && written;
    if (!written) {
        finish();
        return Failed(PrinterFailure::PrinterError, output);
    }
    const PrinterStatus submitted = m_toPrinter ? submit() : PrinterStatus{};
    finish();
    return submitted;
}

// Hands the spool file to CUPS with the options Qt's own submission gives a job, to the queue as CUPS
// described it when this printer's page was read.
PrinterStatus QtPrinterService::submit() {
    const CupsJobRequest request{m_setup.destination.printer, m_setup.title, ToCoreText(m_media),
                                 m_setup.copies, m_setup.orientation == 2};
    const QString name = FromReportText(m_setup.destination.printer);
    const auto key = std::make_pair(name, m_setup.orientation);
    std::unique_ptr<CupsDestination>& queue = m_printerPages.at(key).queue;
    std::string refusal;
    int jobId = 0;
    if (!queue)
        queue = CupsDestination::find(request.printer, refusal);
    if (queue)
        refusal = queue->submit(request, ToCoreText(m_output->fileName()), jobId);
    if (!refusal.empty()) {
        // What was known of the printer may be what changed: a printer deleted since is told as missing.
        m_printerPages.erase(key);
        if (QPrinterInfo::printerInfo(name).isNull())
            return Failed(UnlessSystemSilent(PrinterFailure::PrinterInformation), name);
        return {UnlessSystemSilent(PrinterFailure::PrinterError), std::move(refusal)};
    }
    return {PrinterFailure::None, {}, jobId};
}

void QtPrinterService::abortDocument() {
    if (m_documentOpen || m_output)
        finish();
}

void QtPrinterService::finish() {
    if (m_surface)
        m_surface->abandon();
    // A PDF file not committed is dropped with its temporary file; the file of its name stays as it was.
    m_output.reset();
    m_toPrinter = false;
    m_documentOpen = false;
}

} // namespace tyx
