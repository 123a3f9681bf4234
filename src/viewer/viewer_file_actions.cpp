// The viewer's open, save, export and send-by-mail actions.

#include "common/files.h"
#include "common/language.h"
#include "common/user_dialogs.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_text.h"
#include "report/file_checks.h"
#include "report/print_job.h"
#include "report/save_report.h"
#include "report/text_export.h"
#include "startup/temp_directory.h"
#include "viewer/file_filters.h"
#include "viewer/page_view.h"
#include "viewer/viewer_window.h"
#include "viewer/work_progress.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>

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
    const QString chosen =
        chooseFile(FileChoice::Open, MessageText(161), DialogFilters(Message(160)), nullptr);
    if (chosen.isEmpty())
        return;
    const std::string path = ToCoreText(chosen);
    if (!FileReadable(path)) {
        m_dialogs.showMessage(MessageIcon::Error, Message(42), Message(41) + "\n" + path);
        return;
    }
    // Any readable file is opened as what its content or name says it is: a listing, a data file, a
    // packed report or a report. One that is none of them is refused, and the open report stays.
    if (m_controller.openInstead(path, path, m_loadHooks) == OpenOutcome::Shown)
        m_givenName = path;
}

void ViewerWindow::saveReport() {
    if (!m_controller.document().header().saveAllowed) {
        m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(162));
        return;
    }
    int filter = 1;
    const QString chosen =
        chooseFile(FileChoice::Save, MessageText(164), DialogFilters(Message(287)), &filter);
    if (chosen.isEmpty())
        return;
    const std::string target = ToCoreText(chosen);
    if (FileExists(target) &&
        !m_dialogs.askYesNo(MessageIcon::Question, Message(140), target + " " + Message(165)))
        return;
    const StatusKeeper status(*this, Message(166));
    bool saved = false;
    bool cancelled = false;
    setBusy(true);
    if (filter == 2)
        saved = packReport(target).has_value();
    else if (filter == 4) {
        const PrintJobEnd end = printToPdf(target);
        saved = end == PrintJobEnd::Printed;
        cancelled = end == PrintJobEnd::Cancelled;
    } else if (filter == 3)
        saved = m_drawn.image.save(
            chosen, chosen.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? "BMP" : "PNG");
    else
        saved = WriteFileBytes(target, ReadFileBytes(m_controller.document().documentPath()).value_or(""),
                               kSharedFileMode);
    setBusy(false);
    if (cancelled)
        m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(373));
    else if (!saved && filter != 2) // packing tells its own failure
        m_dialogs.showMessage(MessageIcon::Error, Message(140), Message(170));
}

std::optional<std::string> ViewerWindow::packReport(const std::string& target) {
    ReportDocument& document = m_controller.document();
    long long next = 1;
    const std::string status = Message(242);
    const StatusKeeper keeper(*this, status);
    return SaveReport({document.documentPath(),
                       [&document, &next](std::string& record) {
                           if (next > document.recordCount())
                               return false;
                           record = std::string(document.record(next++));
                           return true;
                       },
                       document.header().openDelimiter, document.header().closeDelimiter,
                       AbsoluteParentDirectory(m_givenName), TempDirectory(), document.unpackedDirectory(),
                       target},
                      m_controller.renderContext().clock, m_zip, m_dialogs);
}

PrintJobEnd ViewerWindow::printToPdf(const std::string& target) {
    ReportDocument& document = m_controller.document();
    RenderContext& context = m_controller.renderContext();
    const int currentPage = document.currentPage();
    // Saving runs no programs: EXEC commands are for printing.
    const bool execFlag = context.execFlag;
    context.execFlag = false;
    QtPrinterService pdf;
    const PrintJobRequest request{ReportDocumentSetup(document, {"", target}, 1), 1, 0,
                                  document.header().topMargin};
    WorkProgress box(this);
    const PrintJobResult printed = PrintReportPages(document, context, pdf, request, [&](int page) {
        return box.step(page, document.pageCount(), MessageText(166));
    });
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
    const QString chosen =
        chooseFile(FileChoice::Save, MessageText(157), DialogFilters(Message(156)), nullptr);
    if (chosen.isEmpty())
        return;
    const std::string reportPath = m_controller.document().documentPath();
    const int lines = static_cast<int>(std::max<long long>(1, LineCount(reportPath)));
    m_progress->setRange(0, lines);
    m_progress->setValue(0);
    m_progress->show();
    const StatusKeeper status(*this, Message(159));
    setBusy(true);
    WorkProgress box(this);
    const Delimiters delimiters = header.delimiters();
    const ExportEnd exported = ExportMarkedLines(
        reportPath, ToCoreText(chosen), delimiters.open, delimiters.close, [&](std::uint64_t done) {
            if (done % 1000 != 0)
                return true;
            m_progress->setValue(static_cast<int>(done));
            return box.step(static_cast<int>(done), lines, MessageText(159));
        });
    setBusy(false);
    m_progress->hide();
    if (exported == ExportEnd::Failed)
        m_dialogs.showMessage(MessageIcon::Error, Message(140), Message(158));
    else if (exported == ExportEnd::Cancelled)
        m_dialogs.showMessage(MessageIcon::Information, Message(140), Message(374));
}

void ViewerWindow::sendByMail() {
    const std::string name = QFileInfo(FromReportText(m_givenName)).fileName().toStdString();
    const auto packed = packReport(JoinPath(TempDirectory(), name.empty() ? "report.tyx" : name));
    if (!packed)
        return;
    const std::string body = "\r\n\r\n\r\n" + Message(268);
    switch (m_mailer->compose(ToCoreText(windowTitle()), body, *packed)) {
    case MailResult::SignOnFailed:
        m_dialogs.showMessage(MessageIcon::Error, Message(0), Message(317));
        break;
    case MailResult::SendFailed:
        m_dialogs.showMessage(MessageIcon::Error, Message(0), Message(288));
        break;
    case MailResult::Composed:
        break;
    }
}

} // namespace tyx
