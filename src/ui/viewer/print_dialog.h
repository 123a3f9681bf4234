#pragma once

#include "viewer/print_jobs.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace tyx {

class PrinterService;
class UserDialogs;

// The print dialog printersetup: a printer (the installed ones and a PDF file), copies, and the whole
// document or a page range. Copies and pages are number fields that take only what can be printed
// (1 to 999 copies; pages from 1 to the report's last page when known, else to the last page a report
// can have; the to page never before the from page). Print checks the printer
// (Msg::SelectedPrinterNotInstalledChoose) and closes the dialog; request() then holds what to print.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the fields: both page fields with currentPage, one copy, the whole document, and the
    // printer list with currentPrinter shown, or the PDF file when there is none
    // (Msg::PrinterCannotBeUsedCheck titled 131 when the printers cannot be listed).
    PrintDialog(PrinterService& printers, UserDialogs& dialogs, int currentPage,
                const std::string& currentPrinter, QWidget* parent = nullptr);

    // What to print, once Print closed the dialog with a printer found; nothing otherwise.
    const std::optional<PrintRequest>& request() const { return m_request; }
    // Replaces the file dialog that asks for the PDF file's name (nothing: cancelled); for tests.
    void setPdfFileQuestion(std::function<std::optional<std::string>()> ask) {
        m_askPdfFile = std::move(ask);
    }
    // The Print button.
    void print();

private:
    std::optional<std::string> askPdfFile();

    UserDialogs& m_dialogs;
    std::vector<std::string> m_printers;
    QComboBox* m_printer;
    QSpinBox* m_copies;
    QCheckBox* m_wholeDocument;
    QSpinBox* m_fromPage;
    QSpinBox* m_toPage;
    std::optional<PrintRequest> m_request;
    std::function<std::optional<std::string>()> m_askPdfFile;
};

} // namespace tyx
