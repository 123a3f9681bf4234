#pragma once

#include "viewer/model/print_jobs.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tyx {

class PrinterService;
class UserDialogs;

// The print dialog printersetup: a printer (the installed ones and a PDF file), copies, and the whole
// document or a page range. Print checks the fields (message 132) and the printer (message 133) and
// closes the dialog; request() then holds what to print.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the fields: both page fields with currentPage, one copy, the whole document, and the
    // printer list with currentPrinter shown, or the PDF file when there is none (message 130 titled 131
    // when the printers cannot be listed).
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
    QLineEdit* m_copies;
    QCheckBox* m_wholeDocument;
    QLineEdit* m_fromPage;
    QLineEdit* m_toPage;
    std::optional<PrintRequest> m_request;
    std::function<std::optional<std::string>()> m_askPdfFile;
};

} // namespace tyx
