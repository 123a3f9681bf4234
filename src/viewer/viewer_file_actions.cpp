/*
 * Carries out the viewer's file actions. It opens another report through a file dialog, saves the
 * open report as a copy, packed report, PDF or page picture, exports its marked lines as text, and
 * mails it packed. Each action works on the controller's open document, status line and rendering
 * context, and uses the prompts for file dialogs and progress boxes. m_givenName is shared: it is
 * set when openChosen succeeds, and it gives the open dialog's start folder, the folder relative
 * pictures are found in when saving, and the name of the mailed attachment.
 */
#include "viewer/viewer_file_actions.h"

#include "common/files.h"
#include "common/language.h"
#include "common/mailer.h"
#include "common/safe_file.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "render/print_job.h"
#include "report/file_checks.h"
#include "report/save_report.h"
#include "report/text_export.h"
#include "viewer/filter_extension.h"
#include "viewer/save_format.h"
#include "viewer/viewer_controller.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tyx {

ViewerFileActions::ViewerFileActions(ViewerController& controller, ViewerView& view, ViewerPrompts& prompts,
                                     FileActionServices services)
    : m_controller(controller), m_view(view), m_prompts(prompts), m_services(std::move(services)) {}

// Returns the chosen path only when that report is now shown; Cancel, an empty path or a refused
// file give nothing, and the open report stays.
std::optional<std::string> ViewerFileActions::openFile() {
    // The dialog starts beside the open report: the next report is most often its neighbour.
    const std::string folder = m_givenName.empty() ? std::string() : AbsoluteParentDirectory(m_givenName);
    const std::optional<ChosenFile> chosen = m_prompts.chooseFile(
        {FileChoice::Open, Message(Msg::OpenReport), Message(Msg::OpenFilesFilter), folder});
    if (!chosen || chosen->path.empty() || !openChosen(chosen->path))
        return std::nullopt;
    return chosen->path;
}

bool ViewerFileActions::openChosen(const std::string& path) {
    // Readability is checked before the controller sees the file, so the error message can name
    // the path and give the system's reason.
    if (const std::string why = WhyNotReadable(path); !why.empty()) {
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::ErrorLoadingFile),
                                       Message(Msg::FileCannotBeOpenedCheck) + "\n" + path + "\n" + why);
        return false;
    }
    // Any readable file is opened as what its content or name says it is: a listing, a data file, a
    // packed report or a report. One that is none of them is refused, and the open report stays.
    if (m_controller.openInstead(path, path, m_services.loadHooks) != OpenOutcome::Shown)
        return false;
    // The given name changes only after the new report is shown, so a refused file leaves the
    // dialog folder and the picture folder on the report still open.
    m_givenName = path;
    return true;
}

// The steps run in order: permission, file dialog, target and format, overwrite question, then the
// copy check. A No or Cancel at any step writes nothing.
void ViewerFileActions::saveReport() {
    UserDialogs& dialogs = m_services.dialogs;
    if (!m_controller.document().header().saveAllowed) {
        dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                            Message(Msg::SavingNotAllowedForReport));
        return;
    }
    const std::optional<ChosenFile> chosen = m_prompts.chooseFile(
        {FileChoice::Save, Message(Msg::SaveReportAs), Message(Msg::SaveTypesFilter), {}});
    if (!chosen || chosen->path.empty())
        return;
    // The target is settled before the overwrite question, so the question names the file that
    // will actually be written.
    const std::string target =
        WithFilterExtension(chosen->path, Message(Msg::SaveTypesFilter), chosen->filter);
    SaveFormat format = SaveFormatFor(target, chosen->filter);
    if (FileExists(target) && !dialogs.askYesNo(MessageIcon::Question, Message(Msg::TyxReportViewer),
                                                target + " " + Message(Msg::AlreadyExistsWantToReplace)))
        return;
    // A plain copy can leave referenced files behind; formatForCopy may switch to a packed report
    // or stop the save.
    if (format == SaveFormat::ReportCopy) {
        const std::optional<SaveFormat> copyFormat = formatForCopy(target);
        if (!copyFormat)
            return;
        format = *copyFormat;
    }
    std::optional<std::string> saved;
    {
        // Saving shows on the status panel only while this scope lasts. Failures are reported
        // inside by dialogs, and only a returned path gets the result text.
        const StatusWhile status(m_controller.status(), Message(Msg::Saving));
        m_view.setBusy(true);
        saved = format == SaveFormat::PackedReport ? packReport(target) : saveUnpacked(format, target);
        m_view.setBusy(false);
    }
    if (saved)
        m_controller.status().showResult(Message(Msg::SavedTo) + " " + *saved);
}

// Builds the request that both the copy check and the packer use; the pictures' folder comes from
// the name the user opened.
SaveReportRequest ViewerFileActions::saveRequest(const std::string& target) const {
    // Relative pictures are found beside the report as the user named it.
    const ReportDocument& document = m_controller.document();
    return {document.documentPath(),
            {},
            document.header().openDelimiter,
            document.header().closeDelimiter,
            AbsoluteParentDirectory(m_givenName),
            m_services.tempDirectory,
            document.unpackedDirectory(),
            target};
}

// With two references left behind, the warning lists both, one per line. Yes packs instead, No
// copies anyway, and Cancel returns nothing so saveReport stops.
std::optional<SaveFormat> ViewerFileActions::formatForCopy(const std::string& target) {
    const std::vector<std::string> missing = ReferencesLeftBehind(saveRequest(target));
    if (missing.empty())
        return SaveFormat::ReportCopy;
    std::string text = Message(Msg::CopyGoesToAnotherFolder) + "\n";
    for (const std::string& reference : missing)
        text += "\n" + reference;
    switch (m_services.dialogs.askYesNoCancel(MessageIcon::Warning, Message(Msg::TyxReportViewer),
                                              text + "\n\n" + Message(Msg::SavePackedReportInsteadCarries))) {
    case Answer::Yes:
        return SaveFormat::PackedReport;
    case Answer::No:
        return SaveFormat::ReportCopy;
    case Answer::Cancel:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> ViewerFileActions::saveUnpacked(SaveFormat format, const std::string& target) {
    // Every way of saving tells the file and the system's reason (errno of the step that failed).
    errno = 0;
    std::string reason;
    if (format == SaveFormat::Pdf) {
        // An unwritable target, or a print that neither printed nor was cancelled, falls through
        // to the error message below.
        if (FileWritable(target)) {
            const PrintJobEnd end = printToPdf(target);
            if (end == PrintJobEnd::Printed)
                return target;
            // Cancelling is reported as information, not as a failure, and nothing is returned.
            if (end == PrintJobEnd::Cancelled) {
                m_services.dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                                               Message(Msg::SavingCancelledNoFileWritten));
                return std::nullopt;
            }
        }
    } else if (format == SaveFormat::PagePicture) {
        // A target ending in ".bmp" in any letter case is written as a bitmap; every other name is
        // written as PNG.
        const PictureFormat format = EndsWithNoCase(target, ".bmp") ? PictureFormat::Bmp : PictureFormat::Png;
        const std::optional<std::string> bytes = m_view.pagePicture(format, reason);
        if (bytes && WriteFileBytes(target, *bytes, kSharedFileMode))
            return target;
    } else {
        // Any other format copies the report file's bytes unchanged.
        const auto bytes = ReadFileBytes(m_controller.document().documentPath());
        if (bytes && WriteFileBytes(target, *bytes, kSharedFileMode))
            return target;
    }
    // A reason given by pagePicture wins over errno.
    if (reason.empty() && errno != 0)
        reason = std::strerror(errno);
    m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxReportViewer),
                                   Message(Msg::FileCouldNotBeSavedReason) + "\n" + target +
                                       (reason.empty() ? "" : "\n" + reason));
    return std::nullopt;
}

// The packer pulls the data records one at a time through nextDataRecord, while the status shows
// the packing message.
std::optional<std::string> ViewerFileActions::packReport(const std::string& target) {
    ReportDocument& document = m_controller.document();
    long long next = 1;
    const StatusWhile status(m_controller.status(), Message(Msg::PackingReportPicturesPleaseWait));
    SaveReportRequest request = saveRequest(target);
    // next is captured by reference, so each call moves on. With recordCount 3, calls return
    // records 1, 2 and 3, and the fourth returns false.
    request.nextDataRecord = [&document, &next](std::string& record) {
        if (next > document.recordCount())
            return false;
        record = std::string(document.record(next++));
        return true;
    };
    return SaveReport(request, m_controller.renderContext().clock, m_services.zip, m_services.dialogs);
}

PrintJobEnd ViewerFileActions::printToPdf(const std::string& target) {
    ReportDocument& document = m_controller.document();
    RenderContext& context = m_controller.renderContext();
    const int currentPage = m_controller.session().currentPage;
    // Saving runs no programs: EXEC commands are for printing.
    const bool execFlag = context.execFlag;
    context.execFlag = false;
    const PrintJobRequest request{ReportDocumentSetup(document, {"", target}, 1), 1, 0,
                                  document.header().topMargin};
    PrintJobResult printed;
    m_prompts.withProgress([&](const WorkStep& step) {
        // Each printed page drives the progress box as page of pageCount; a false from the step
        // cancels the print.
        printed = PrintReportPages(document, context, m_services.printers, request, [&](int page) {
            return step(page, document.pageCount(), Message(Msg::Saving));
        });
    });
    context.execFlag = execFlag;
    // Printing moves the context's page number, so it is set back to the page on screen.
    context.pageNumber = currentPage;
    // A print that reports Printed but printed zero pages counts as Failed, so an empty PDF is not
    // announced as saved.
    return printed.end == PrintJobEnd::Printed && printed.pagesPrinted == 0 ? PrintJobEnd::Failed
                                                                            : printed.end;
}

void ViewerFileActions::exportReport() {
    UserDialogs& dialogs = m_services.dialogs;
    const ReportHeader& header = m_controller.document().header();
    if (!header.exportAllowed) {
        dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                            Message(Msg::ExportingNotAllowedForReport));
        return;
    }
    const std::optional<ChosenFile> chosen = m_prompts.chooseFile(
        {FileChoice::Save, Message(Msg::ExportReport), Message(Msg::TextFilesFilter), {}});
    if (!chosen || chosen->path.empty())
        return;
    const std::string target = WithFilterExtension(chosen->path, Message(Msg::TextFilesFilter), 1);
    const std::string reportPath = m_controller.document().documentPath();
    // At least 1, so the progress maximum is never zero for an empty file or a count that could
    // not be read.
    const int lines = static_cast<int>(std::max<long long>(1, LineCount(reportPath)));
    m_view.showProgress(0, lines);
    ExportEnd exported = ExportEnd::Failed;
    int error = 0;
    {
        const StatusWhile status(m_controller.status(), Message(Msg::Exporting));
        m_view.setBusy(true);
        m_prompts.withProgress([&](const WorkStep& step) {
            const Delimiters delimiters = header.delimiters();
            errno = 0;
            exported = ExportMarkedLines(
                reportPath, target, delimiters.open, delimiters.close, [&](std::uint64_t done) {
                    // Progress is told only every 1000 lines. For 2500 lines the bar moves at 1000
                    // and 2000, and cancelling is noticed only there.
                    if (done % 1000 != 0)
                        return true;
                    m_view.showProgress(static_cast<int>(done), lines);
                    return step(static_cast<int>(done), lines, Message(Msg::Exporting));
                });
            // Read right after the export, before later calls can change errno.
            error = errno; // the failed open or write of the export file
        });
        m_view.setBusy(false);
        m_view.hideProgress();
    }
    // Failed shows the system's reason when one was caught. Cancelled gets its own message. Only a
    // finished export puts "Saved to" on the status panel.
    if (exported == ExportEnd::Failed)
        dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxReportViewer),
                            Message(Msg::ExportFileCouldNotBe) + "\n" + target +
                                (error ? "\n" + std::string(std::strerror(error)) : ""));
    else if (exported == ExportEnd::Cancelled)
        dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                            Message(Msg::ExportingCancelledNoFileWritten));
    else
        m_controller.status().showResult(Message(Msg::SavedTo) + " " + target);
}

void ViewerFileActions::sendByMail() {
    // The attachment keeps the opened file's name. It is "report.tyx" when no file was opened
    // through openChosen.
    const std::string name = std::filesystem::path(m_givenName).filename().string();
    const auto packed = packReport(JoinPath(m_services.tempDirectory, name.empty() ? "report.tyx" : name));
    // When packing returns nothing, no mail is composed.
    if (!packed)
        return;
    const std::string body = "\r\n\r\n\r\n" + Message(Msg::AttachedReportSentTyxPrinting);
    // The mail's subject is the window caption, and the packed file is attached.
    const MailOutcome outcome = m_services.mailer.compose(m_controller.caption(), body, *packed);
    const std::string reason = outcome.reason.empty() ? "" : "\n" + outcome.reason;
    // Only sign-on and send failures are told, each with the mailer's reason when it gives one; a
    // composed mail shows nothing.
    switch (outcome.result) {
    case MailResult::SignOnFailed:
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::ProgramName),
                                       Message(Msg::CannotConnectToMailSystem) + reason);
        break;
    case MailResult::SendFailed:
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::ProgramName),
                                       Message(Msg::ReportNotSentSendingFailed) + reason);
        break;
    case MailResult::Composed:
        break;
    }
}

} // namespace tyx
