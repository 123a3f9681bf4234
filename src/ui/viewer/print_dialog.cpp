/*
 * Builds the print dialog's widgets, fills the printer list from the printer service plus a
 * PDF-file entry, and turns the Print button into a PrintRequest. print() checks the page range
 * first, then resolves the destination to a PDF file name or an installed printer; only a full
 * success stores the request and accepts. A typed printer that is not installed shows an error and
 * rejects, leaving request() empty. askPdfFile uses a test hook when one is set, else a save-file
 * dialog.
 */
#include "ui/viewer/print_dialog.h"

#include "common/language.h"
#include "common/user_dialogs.h"
#include "platform/dialog_filters.h"
#include "platform/qt_text.h"
#include "render/printer_service.h"
#include "report/page_index.h"
#include "viewer/print_decisions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tyx {

namespace {

// The upper bound of the copies field; its lower bound is 1.
constexpr int kMaxCopies = 999;

// A number field that takes only numbers from 1 to maximum and selects its whole text when it gets the
// focus, so that typing replaces it.
class SelectingSpinBox : public QSpinBox {
public:
    // The range is set before the value, because QSpinBox's default maximum of 99 would clamp a
    // start page such as 150 down to 99.
    SelectingSpinBox(const QString& objectName, int value, int maximum) {
        setObjectName(objectName);
        setRange(1, maximum);
        setValue(value);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QSpinBox::focusInEvent(event);
        // Selected after the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, this, &QSpinBox::selectAll);
    }
};

} // namespace

PrintDialog::PrintDialog(PrinterService& printers, UserDialogs& dialogs, int currentPage,
                         const std::string& currentPrinter, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_printer(new QComboBox),
      m_copies(new SelectingSpinBox(QStringLiteral("Text1"), 1, kMaxCopies)),
      m_wholeDocument(new QCheckBox(MessageText(Msg::WholeDocument))),
      // Any page a report can have is taken as typed: a range the report does not have is told, never
      // quietly made into another.
      m_fromPage(new SelectingSpinBox(QStringLiteral("pagefrom"), currentPage, PageIndex::kMaxPages)),
      m_toPage(new SelectingSpinBox(QStringLiteral("pageto"), currentPage, PageIndex::kMaxPages)) {
    setWindowTitle(MessageText(Msg::Print));
    m_printer->setObjectName(QStringLiteral("Combo1"));
    // Editable, so a printer name can be typed; print() checks it against the listed names.
    m_printer->setEditable(true);
    m_wholeDocument->setObjectName(QStringLiteral("Check1"));
    auto* printButton = new QPushButton(MessageText(Msg::PrintButton));
    printButton->setObjectName(QStringLiteral("imprimir"));
    printButton->setDefault(true);
    auto* cancelButton = new QPushButton(MessageText(Msg::Cancel));
    cancelButton->setObjectName(QStringLiteral("salir"));

    auto* printerGroup = new QGroupBox(MessageText(Msg::PrintDialogPrinter));
    printerGroup->setObjectName(QStringLiteral("Frame1"));
    auto* printerGrid = new QGridLayout(printerGroup);
    printerGrid->addWidget(new QLabel(MessageText(Msg::Name)), 0, 0);
    printerGrid->addWidget(m_printer, 0, 1);
    printerGrid->addWidget(new QLabel(MessageText(Msg::Copies)), 1, 0);
    printerGrid->addWidget(m_copies, 1, 1);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(MessageText(Msg::PagesFrom)));
    range->addWidget(m_fromPage);
    range->addWidget(new QLabel(MessageText(Msg::RangeTo)));
    range->addWidget(m_toPage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addWidget(m_wholeDocument);
    layout->addLayout(range);
    layout->addLayout(buttons);

    // Connected before the box is checked below, so that initial toggle already disables both page
    // fields.
    connect(m_wholeDocument, &QCheckBox::toggled, this, [this](bool whole) {
        m_fromPage->setEnabled(!whole);
        m_toPage->setEnabled(!whole);
        if (!whole)
            m_fromPage->setFocus();
    });
    m_wholeDocument->setChecked(true);
    connect(printButton, &QPushButton::clicked, this, &PrintDialog::print);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The wait cursor covers only the listing of printers and is restored right after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrinterList list = printers.installedPrinters();
    QApplication::restoreOverrideCursor();
    // On failure the error is shown, but the dialog still opens with whatever names came back, and
    // the PDF entry is always there.
    if (!list.status.ok())
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::PrinterInformation),
                              Message(Msg::PrinterCannotBeUsedCheck));
    m_printers = list.names;
    for (const std::string& name : m_printers)
        m_printer->addItem(FromReportText(name));
    m_printer->addItem(MessageText(Msg::PdfFile));
    // Without any printer the PDF file is what can be printed on.
    const std::string preselected = PreselectedPrinter(currentPrinter, m_printers);
    m_printer->setCurrentText(preselected.empty() ? MessageText(Msg::PdfFile) : FromReportText(preselected));
}

void PrintDialog::print() {
    // The page fields are read even when the whole document is checked; the destination stays
    // empty until it is resolved below.
    PrintRequest request{
        m_fromPage->value(), m_toPage->value(), m_copies->value(), m_wholeDocument->isChecked(), {}};
    if (const std::optional<Msg> problem = PrintRequestProblem(request)) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::Print), Message(*problem));
        m_fromPage->setFocus();
        return; // the dialog stays open to mend the range
    }
    // The PDF entry is recognised by its displayed text, before any lookup among the installed
    // printers.
    const std::string chosen = ToCoreText(m_printer->currentText());
    if (m_printer->currentText() == MessageText(Msg::PdfFile)) {
        // A cancelled file choice returns without closing, so the user can pick another printer or
        // cancel.
        const std::optional<std::string> file = askPdfFile();
        if (!file)
            return;
        request.destination.pdfFile = *file;
    } else if (std::find(m_printers.begin(), m_printers.end(), chosen) != m_printers.end()) {
        request.destination.printer = chosen;
    } else {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::Print),
                              Message(Msg::SelectedPrinterNotInstalledChoose));
        // Rejecting closes the dialog with request() still empty.
        reject();
        return;
    }
    // The request is stored only here, just before accept, so request() holds a value only after a
    // successful Print.
    m_request = request;
    accept();
}

// An empty name from the file dialog means it was cancelled and gives no file.
std::optional<std::string> PrintDialog::askPdfFile() {
    if (m_askPdfFile)
        return m_askPdfFile();
    const QString file = QFileDialog::getSaveFileName(this, MessageText(Msg::Print), QString(),
                                                      DialogFilters(Message(Msg::PdfFilesFilter)));
    if (file.isEmpty())
        return std::nullopt;
    return ToCoreText(file);
}

} // namespace tyx
