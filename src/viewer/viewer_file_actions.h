#pragma once

#include <optional>
#include <string>

namespace tyx {

class Mailer;
class PrinterService;
class UserDialogs;
class ViewerController;
class ViewerPrompts;
class ViewerView;
class Zip;
enum class PrintJobEnd;
enum class SaveFormat;
struct LoadHooks;
struct SaveReportRequest;

// What the file actions work with, owned by the program.
struct FileActionServices {
    UserDialogs& dialogs;
    PrinterService& printers; // writes the PDF files
    Zip& zip;                 // packs reports
    Mailer& mailer;
    const LoadHooks& loadHooks; // listings, data files and packed reports become reports on opening
    std::string tempDirectory;  // where a report is packed for mailing
};

// The toolbar's file actions on the open report: open (abrir), save (salvar) as a copy, a packed report,
// the page picture or a PDF file, export (exportar) and send by mail (sendbymail). The file dialogs and
// progress boxes are the prompts'; messages go to the dialogs, the file written to the status text.
class ViewerFileActions {
public:
    ViewerFileActions(ViewerController& controller, ViewerView& view, ViewerPrompts& prompts,
                      FileActionServices services);

    // The open report as the user named it (command line, preview, a dialog): its relative pictures are
    // found beside it, the Open dialog starts in its folder and a mailed pack takes its file name.
    void setGivenName(std::string givenName) { m_givenName = std::move(givenName); }
    // abrir: the file dialog, starting beside the open report, then openChosen; the file now shown.
    std::optional<std::string> openFile();
    // Opens a file the user chose (dialog, recent files, a drop). One that cannot be read is told
    // (Msg::FileCannotBeOpenedCheck), one that is no report refused; either way the open report stays. True
    // when shown.
    bool openChosen(const std::string& path);
    // salvar: refused (Msg::SavingNotAllowedForReport) unless SAVE_ALLOWED. A typed ".pdf", ".png", ".bmp" or
    // ".tyx" tells what is written, else the dialog's filter (SaveFormatFor): a copy of the report, the
    // packed report, the page picture (BMP for a ".bmp" name, else PNG) or a PDF file; a name without
    // extension gets the filter's. An existing file is replaced
    // only after asking (Msg::AlreadyExistsWantToReplace), and a copy that would lose pictures beside the
    // report offers the packed report instead (Msg::CopyGoesToAnotherFolder and
    // Msg::SavePackedReportInsteadCarries). The name written goes to the status text.
    void saveReport();
    // exportar: refused (Msg::ExportingNotAllowedForReport) unless EXPORT_ALLOWED. Writes the marked lines
    // into the file chosen (".txt" added by the filter), with a progress bar and box that can cancel
    // (Msg::ExportingCancelledNoFileWritten); a failure names the file and the system's reason
    // (Msg::ExportFileCouldNotBe).
    void exportReport();
    // sendbymail: packs the report into the temporary folder under its own file name and opens the
    // mail composer on it with the caption as subject; a failure is told with the mail program's
    // reason (Msg::CannotConnectToMailSystem and Msg::ReportNotSentSendingFailed).
    void sendByMail();

private:
    // What packing the open report, or checking a copy of it, at target needs, without its data.
    SaveReportRequest saveRequest(const std::string& target) const;
    // A plain copy that would lose pictures the report names: asks whether to save the packed report
    // instead, the copy as it is, or nothing.
    std::optional<SaveFormat> formatForCopy(const std::string& target);
    // Packs the open report with its pictures into target; the name written, or nothing on failure.
    std::optional<std::string> packReport(const std::string& target);
    // Saves the copy, the page picture or the PDF at target; the name written, or
    // nothing after telling the file and the reason (or that the user cancelled).
    std::optional<std::string> saveUnpacked(SaveFormat format, const std::string& target);
    // Prints the whole report into a PDF file as paper would show it, with a progress box that can
    // cancel; the printer service removes a failed or cancelled file.
    PrintJobEnd printToPdf(const std::string& target);

    ViewerController& m_controller;
    ViewerView& m_view;
    ViewerPrompts& m_prompts;
    FileActionServices m_services;
    std::string m_givenName;
};

} // namespace tyx
