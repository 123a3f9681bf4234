// The viewer's open, save, export and send-by-mail actions.

#include "common/files.h"
#include "common/language.h"
#include "common/mailer.h"
#include "common/user_dialogs.h"
#include "platform/qt_text.h"
#include "render/print_job.h"
#include "report/file_checks.h"
#include "report/save_report.h"
#include "report/text_export.h"
#include "viewer/file_filters.h"
#include "viewer/page_view.h"
#include "viewer/recent_files_menu.h"
#include "viewer/viewer_window.h"
#include "viewer/work_progress.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QProgressBar>
#include <cerrno>
#include <cstring>

namespace tyx {

namespace {

// Keeps the first status panel's text while a long action shows its own, and puts it back.
class StatusKeeper {
public:
    StatusKeeper(ViewerView& view, const std::string& text) : m_view(view), m_kept(view.statusText()) {
        m_view.setStatusText(text);
    }
    ~StatusKeeper() { m_view.setStatusText(m_kept); }
    StatusKeeper(const StatusKeeper&) = delete;
    StatusKeeper& operator=(const StatusKeeper&) = delete;

private:
    ViewerView& m_view;
    std::string m_kept;
};

// What packing the open report, or checking a copy of it, at target needs, without its data records.
// Relative pictures are found beside the report as the user named it.
SaveReportRequest SaveRequest(ReportDocument& document, const std::string& givenName,
                              const std::string& tempDirectory, const std::string& target) {
    return {document.documentPath(),
            {},
            document.header().openDelimiter,
            document.header().closeDelimiter,
            AbsoluteParentDirectory(givenName),
            tempDirectory,
            document.unpackedDirectory(),
            target};
}

// A plain copy (filter 1) that would lose pictures the report names: asks whether to save the packed
// report instead (filter 2), the copy as it is, or nothing (no filter).
std::optional<int> FilterForCopy(const SaveReportRequest& request, UserDialogs& dialogs) {
    const std::vector<std::string> missing = ReferencesLeftBehind(request);
    if (missing.empty())
        return 1;
    std::string text = Message(339) + "\n";
    for (const std::string& reference : missing)
        text += "\n" + reference;
    switch (dialogs.askYesNoCancel(MessageIcon::Warning, Message(140), text + "\n\n" + Message(346))) {
    case Answer::Yes:
        return 2;
    case Answer::No:
        return 1;
    case Answer::Cancel:
        break;
    }
    return std::nullopt;
}

} // namespace

QString ViewerWindow::chooseFile(FileChoice choice, const QString& title, const QString& filters,
                                 int* filterIndex) {
    if (m_fileChooser)
        return m_fileChooser(choice, filterIndex);
    QFileDialog dialog(this, title, m_rememberedFolder, filters);
    dialog.setAcceptMode(choice == FileChoice::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(choice == FileChoice::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Overwriting is asked by the action itself, with the program's own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filterIndex)
        *filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    m_rememberedFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

void ViewerWindow::openFile() {
    // The dialog starts beside the open report: the next report is most often its neighbour.
    if (!m_givenName.empty())
        m_rememberedFolder = QFileInfo(FromReportText(m_givenName)).absolutePath();
    const QString chosen =
        chooseFile(FileChoice::Open, MessageText(161), DialogFilters(Message(160)), nullptr);
    if (!chosen.isEmpty())
        openChosen(chosen);
}

void ViewerWindow::openChosen(const QString& chosen) {
    const std::string path = ToCoreText(chosen);
    if (!FileReadable(path)) {
        m_dialogs.showMessage(MessageIcon::Error, Message(42), Message(41) + "\n" + path);
        return;
    }
    // Any readable file is opened as what its content or name says it is: a listing, a data file, a
    // packed report or a report. One that is none of them is refused, and the open report stays.
    if (m_controller.openInstead(path, path, m_loadHooks) == OpenOutcome::Shown) {
        m_givenName = path;
        m_recentFiles->opened(chosen);
    }
}

void ViewerWindow::saveReport() {
    if (!m_controller.document().header().saveAllowed) {
        m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(162));
        return;
    }
    int filter = 1;
    const QString typed =
        chooseFile(FileChoice::Save, MessageText(164), DialogFilters(Message(287)), &filter);
    if (typed.isEmpty())
        return;
    const QString chosen = WithFilterExtension(typed, Message(287), filter);
    const std::string target = ToCoreText(chosen);
    if (FileExists(target) &&
        !m_dialogs.askYesNo(MessageIcon::Question, Message(140), target + " " + Message(165)))
        return;
    if (filter == 1) {
        const std::optional<int> copyFilter = FilterForCopy(
            SaveRequest(m_controller.document(), m_givenName, m_services.tempDirectory, target), m_dialogs);
        if (!copyFilter)
            return;
        filter = *copyFilter;
    }
    std::optional<std::string> saved;
    {
        const StatusKeeper status(*this, Message(166));
        setBusy(true);
        saved = filter == 2 ? packReport(target) : saveUnpacked(filter, target);
        setBusy(false);
    }
    if (saved)
        setStatusText(Message(336) + " " + *saved);
}

std::optional<std::string> ViewerWindow::saveUnpacked(int filter, const std::string& target) {
    // Every way of saving tells the file and the system's reason (errno of the step that failed).
    errno = 0;
    std::string reason;
    if (filter == 4) {
        if (FileWritable(target)) {
            const PrintJobEnd end = printToPdf(target);
            if (end == PrintJobEnd::Printed)
                return target;
            if (end == PrintJobEnd::Cancelled) {
                m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(373));
                return std::nullopt;
            }
        }
    } else if (filter == 3) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(
            &buffer,
            QFileInfo(FromReportText(target)).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0
                ? "BMP"
                : "PNG");
        if (!writer.write(m_drawn.image))
            reason = ToCoreText(writer.errorString());
        else if (WriteFileBytes(target, bytes.toStdString(), kSharedFileMode))
            return target;
    } else {
        const auto bytes = ReadFileBytes(m_controller.document().documentPath());
        if (bytes && WriteFileBytes(target, *bytes, kSharedFileMode))
            return target;
    }
    if (reason.empty() && errno != 0)
        reason = std::strerror(errno);
    m_dialogs.showMessage(MessageIcon::Error, Message(140),
                          Message(337) + "\n" + target + (reason.empty() ? "" : "\n" + reason));
    return std::nullopt;
}

std::optional<std::string> ViewerWindow::packReport(const std::string& target) {
    ReportDocument& document = m_controller.document();
    long long next = 1;
    const std::string status = Message(242);
    const StatusKeeper keeper(*this, status);
    SaveReportRequest request = SaveRequest(document, m_givenName, m_services.tempDirectory, target);
    request.nextDataRecord = [&document, &next](std::string& record) {
        if (next > document.recordCount())
            return false;
        record = std::string(document.record(next++));
        return true;
    };
    return SaveReport(request, m_controller.renderContext().clock, m_services.zip, m_dialogs);
}

PrintJobEnd ViewerWindow::printToPdf(const std::string& target) {
    ReportDocument& document = m_controller.document();
    RenderContext& context = m_controller.renderContext();
    const int currentPage = document.currentPage();
    // Saving runs no programs: EXEC commands are for printing.
    const bool execFlag = context.execFlag;
    context.execFlag = false;
    const PrintJobRequest request{ReportDocumentSetup(document, {"", target}, 1), 1, 0,
                                  document.header().topMargin};
    WorkProgress box(this);
    const PrintJobResult printed =
        PrintReportPages(document, context, m_services.printers, request,
                         [&](int page) { return box.step(page, document.pageCount(), MessageText(166)); });
    context.execFlag = execFlag;
    document.setCurrentPage(currentPage);
    context.pageNumber = currentPage;
    return printed.end == PrintJobEnd::Printed && printed.pagesPrinted == 0 ? PrintJobEnd::Failed
                                                                            : printed.end;
}

void ViewerWindow::exportReport() {
    const ReportHeader& header = m_controller.document().header();
    if (!header.exportAllowed) {
        m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(155));
        return;
    }
    const QString typed =
        chooseFile(FileChoice::Save, MessageText(157), DialogFilters(Message(156)), nullptr);
    if (typed.isEmpty())
        return;
    const std::string target = ToCoreText(WithFilterExtension(typed, Message(156), 1));
    const std::string reportPath = m_controller.document().documentPath();
    const int lines = static_cast<int>(std::max<long long>(1, LineCount(reportPath)));
    m_progress->setRange(0, lines);
    m_progress->setValue(0);
    m_progress->show();
    ExportEnd exported = ExportEnd::Failed;
    int error = 0;
    {
        const StatusKeeper status(*this, Message(159));
        setBusy(true);
        WorkProgress box(this);
        const Delimiters delimiters = header.delimiters();
        errno = 0;
        exported =
            ExportMarkedLines(reportPath, target, delimiters.open, delimiters.close, [&](std::uint64_t done) {
                if (done % 1000 != 0)
                    return true;
                m_progress->setValue(static_cast<int>(done));
                return box.step(static_cast<int>(done), lines, MessageText(159));
            });
        error = errno; // the failed open or write of the export file
        setBusy(false);
        m_progress->hide();
    }
    if (exported == ExportEnd::Failed)
        m_dialogs.showMessage(MessageIcon::Error, Message(140),
                              Message(338) + "\n" + target +
                                  (error ? "\n" + std::string(std::strerror(error)) : ""));
    else if (exported == ExportEnd::Cancelled)
        m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(374));
    else
        setStatusText(Message(336) + " " + target);
}

void ViewerWindow::sendByMail() {
    const std::string name = QFileInfo(FromReportText(m_givenName)).fileName().toStdString();
    const auto packed = packReport(JoinPath(m_services.tempDirectory, name.empty() ? "report.tyx" : name));
    if (!packed)
        return;
    const std::string body = "\r\n\r\n\r\n" + Message(268);
    const MailOutcome outcome = m_services.mailer.compose(ToCoreText(windowTitle()), body, *packed);
    const std::string reason = outcome.reason.empty() ? "" : "\n" + outcome.reason;
    switch (outcome.result) {
    case MailResult::SignOnFailed:
        m_dialogs.showMessage(MessageIcon::Error, Message(0), Message(317) + reason);
        break;
    case MailResult::SendFailed:
        m_dialogs.showMessage(MessageIcon::Error, Message(0), Message(288) + reason);
        break;
    case MailResult::Composed:
        break;
    }
}

} // namespace tyx
