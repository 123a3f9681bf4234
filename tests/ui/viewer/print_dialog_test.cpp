/*
 * Checks the print dialog's fields, the request it hands over and how it tells refusals. The open
 * helper builds a fresh PrintDialog over a recording printer list and scripted dialogs, with 4 as
 * the current page and a current printer name. The type helper types into a spin box as a user
 * would and returns the value the box settles on. After print(), a test reads request() and
 * result(). A filled request with Accepted, no request with Rejected, and no request with result 0
 * (the dialog kept open) are the three outcomes the tests tell apart.
 */
#include "common/language.h"
#include "fakes/recording_printer.h"
#include "fakes/scripted_dialogs.h"
#include "ui/viewer/print_dialog.h"
#include "widget_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

class PrintDialogTest : public testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApplication();
        // Each message number the dialog uses is set to its own number in angle brackets, so
        // titles and refusals compare as strings such as "<122>: <132>" without the language file.
        for (int n : {10, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 301})
            ProcessLanguage().set(n, "<" + std::to_string(n) + ">");
    }

    template <class Widget> Widget* child(const char* name) {
        // A missing child is reported with the name looked for, and null is returned to the
        // caller.
        Widget* widget = dialog->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void open(const std::string& currentPrinter = "Label writer") {
        // Every call builds a new dialog on page 4, so each case of FieldsTakeOnlyWhatCanBePrinted
        // starts from untouched fields.
        dialog = std::make_unique<PrintDialog>(printers, dialogs, 4, currentPrinter);
    }
    // Types text over the field's whole text, key by key, as the user does; the field's value after.
    int type(const char* field, const char* text) {
        // Unchecking the whole-document box enables the page fields, as the first test shows; the
        // copies field is not tied to it.
        child<QCheckBox>("Check1")->setChecked(false); // the page fields take keys
        QSpinBox* box = child<QSpinBox>(field);
        // selectAll makes the keys replace the old text, and interpretText commits what was typed
        // as the value without the focus having to leave the box.
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(text));
        box->interpretText();
        return box->value();
    }

    test::RecordingPrinter printers;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<PrintDialog> dialog;
};

TEST_F(PrintDialogTest, OpensOnTheWholeDocumentWithTheCurrentPageAndPrinter) {
    open();
    EXPECT_EQ(dialog->windowTitle(), "<122>");
    EXPECT_EQ(child<QGroupBox>("Frame1")->title(), "<123>");
    EXPECT_EQ(child<QCheckBox>("Check1")->text(), "<126>");
    EXPECT_EQ(child<QPushButton>("imprimir")->text(), "<129>");
    EXPECT_EQ(child<QPushButton>("salir")->text(), "<10>");
    EXPECT_TRUE(child<QCheckBox>("Check1")->isChecked());
    for (const char* field : {"pagefrom", "pageto"}) {
        // Both page fields open on the current page, 4, and stay disabled while the whole document
        // is chosen.
        EXPECT_EQ(child<QSpinBox>(field)->value(), 4) << field;
        EXPECT_FALSE(child<QSpinBox>(field)->isEnabled()) << field;
    }
    EXPECT_EQ(child<QSpinBox>("Text1")->value(), 1);
    QComboBox* printer = child<QComboBox>("Combo1");
    QStringList items;
    for (int i = 0; i < printer->count(); ++i)
        items << printer->itemText(i);
    // The two printers come from the recording printer list; "<301>" is last, at index 2, which
    // PdfFileAsksForTheFileName picks as the PDF file.
    EXPECT_EQ(items, (QStringList{"Office", "Label writer", "<301>"}));
    EXPECT_EQ(printer->currentText(), "Label writer");

    child<QCheckBox>("Check1")->setChecked(false);
    EXPECT_TRUE(child<QSpinBox>("pagefrom")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>("pageto")->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintDialogTest, PrintHandsOverTheRangeCopiesAndPrinter) {
    open();
    child<QCheckBox>("Check1")->setChecked(false);
    type("pagefrom", "2");
    type("pageto", "3");
    type("Text1", "2");
    child<QComboBox>("Combo1")->setCurrentText("Office");
    // Called directly rather than by clicking the button, so the outcome can be read at once from
    // result() and request().
    dialog->print();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->request().has_value());
    const PrintRequest& request = *dialog->request();
    EXPECT_EQ(request.fromPage, 2);
    EXPECT_EQ(request.toPage, 3);
    EXPECT_EQ(request.copies, 2);
    EXPECT_FALSE(request.wholeDocument);
    // The destination holds a printer name and a file name; a printer leaves the file empty, and
    // the PDF choice does the reverse.
    EXPECT_EQ(request.destination, (PrintDestination{"Office", ""}));
}

TEST_F(PrintDialogTest, FieldsTakeOnlyWhatCanBePrinted) {
    const struct {
        const char* name;
        const char* field;
        const char* typed;
        int value;
    } cases[] = {
        {"no copies", "Text1", "0", 1},
        {"a thousand copies", "Text1", "1000", 100},
        {"999 copies", "Text1", "999", 999},
        {"letters", "Text1", "x2", 2},
        {"page past the index", "pageto", "20001", 2000},
        {"a page past the end, told when printing", "pageto", "13", 13},
        {"a first page after the last, told when printing", "pagefrom", "9", 9},
    };
    // The spin box limits apply key by key. "0" leaves the minimum of 1, and the fourth key of
    // "1000" is refused, leaving 100, though "999" stays. The letter of "x2" is dropped, and
    // "20001" ends at 2000. Pages 13 and 9 are kept here, because they are only checked when
    // printing.
    for (const auto& c : cases) {
        open();
        EXPECT_EQ(type(c.field, c.typed), c.value) << c.name;
    }
    // Typing alone never shows a message, whatever the field kept.
    EXPECT_TRUE(dialogs.shown.empty());
}

// A range that runs backwards is told (Msg::InvalidPageRangeNumberOf) and the dialog stays open to mend it;
// nothing other than what was typed is ever printed.
TEST_F(PrintDialogTest, ABackwardRangeIsToldAndTheDialogStaysOpen) {
    open();
    type("pagefrom", "3");
    type("pageto", "2");
    dialog->print();
    // A range from 3 back to 2 is told with message 132, and result 0 shows the dialog was neither
    // accepted nor rejected.
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<122>: <132>"});
    EXPECT_FALSE(dialog->request().has_value());
    EXPECT_EQ(dialog->result(), 0);

    type("pageto", "9");
    dialog->print();
    ASSERT_TRUE(dialog->request().has_value());
    EXPECT_EQ(dialog->request()->fromPage, 3);
    EXPECT_EQ(dialog->request()->toPage, 9);
}

TEST_F(PrintDialogTest, PrinterNotInstalledClosesTheDialogWithoutARequest) {
    open();
    // The name differs from the listed "Office" only in letter case, and print treats it as a
    // printer that is not installed.
    child<QComboBox>("Combo1")->setCurrentText("office");
    dialog->print();
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<122>: <133>"});
    EXPECT_FALSE(dialog->request().has_value());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(PrintDialogTest, PdfFileAsksForTheFileName) {
    open();
    child<QComboBox>("Combo1")->setCurrentIndex(2);
    // The question stands in for asking the user for a file name; nullopt acts as a cancel, which
    // leaves the dialog open with no request.
    dialog->setPdfFileQuestion([] { return std::nullopt; });
    dialog->print();
    EXPECT_FALSE(dialog->request().has_value());
    EXPECT_EQ(dialog->result(), 0);

    dialog->setPdfFileQuestion([] { return std::optional<std::string>("/tmp/june.pdf"); });
    dialog->print();
    ASSERT_TRUE(dialog->request().has_value());
    EXPECT_EQ(dialog->request()->destination, (PrintDestination{"", "/tmp/june.pdf"}));
    EXPECT_TRUE(dialog->request()->wholeDocument);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintDialogTest, PrintersThatCannotBeListedLeaveThePdfFile) {
    // Listing the printers fails, and open("") passes no current printer; the failure is told
    // while the dialog is built, and only the PDF file entry remains.
    printers.listStatus = {PrinterFailure::PrinterInformation, {}};
    open("");
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<131>: <130>"});
    EXPECT_EQ(child<QComboBox>("Combo1")->count(), 1);
    EXPECT_EQ(child<QComboBox>("Combo1")->currentText(), "<301>");
}

} // namespace
} // namespace tyx
