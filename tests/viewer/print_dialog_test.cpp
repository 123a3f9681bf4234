/*
 * Drives the print dialog through its child widgets, found by object name, with a recording
 * printer fake listing the printers and scripted dialogs collecting every message box. Each test
 * opens a new dialog, sets the range, copies and printer fields, calls print() and then reads the
 * PrintRequest the dialog holds and its result. Refused input shows a message and leaves no
 * request.
 */
#include "common/language.h"
#include "fakes/recording_printer.h"
#include "fakes/scripted_dialogs.h"
#include "viewer/print_dialog.h"
#include "widget_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

class PrintDialogTest : public testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApplication();
        // Messages read "<n>" so titles and texts name the message they come from.
        for (int n : {10, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 301})
            ProcessLanguage().set(n, "<" + std::to_string(n) + ">");
    }

    // Finds a widget by object name and fails the test, without stopping it, when none is there.
    template <class Widget> Widget* child(const char* name) {
        Widget* widget = dialog->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void open(const std::string& currentPrinter = "Label writer") {
        // Page 4 is the current page, which is why both range fields start at 4.
        dialog = std::make_unique<PrintDialog>(printers, dialogs, 4, currentPrinter);
    }
    void type(const char* field, const char* text) { child<QLineEdit>(field)->setText(QLatin1String(text)); }

    // The fakes live in the fixture so each test can read what the dialog showed and asked for.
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
        EXPECT_EQ(child<QLineEdit>(field)->text(), "4") << field;
        EXPECT_FALSE(child<QLineEdit>(field)->isEnabled()) << field;
    }
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "1");
    QComboBox* printer = child<QComboBox>("Combo1");
    QStringList items;
    for (int i = 0; i < printer->count(); ++i)
        items << printer->itemText(i);
    // The installed printers come first and the PDF-file entry, message 301, last.
    EXPECT_EQ(items, (QStringList{"Office", "Label writer", "<301>"}));
    EXPECT_EQ(printer->currentText(), "Label writer");

    // Unticking the whole document is what enables the range fields.
    child<QCheckBox>("Check1")->setChecked(false);
    EXPECT_TRUE(child<QLineEdit>("pagefrom")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("pageto")->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintDialogTest, PrintHandsOverTheRangeCopiesAndPrinter) {
    open();
    child<QCheckBox>("Check1")->setChecked(false);
    type("pagefrom", "2");
    // A trailing space still reads as page 3.
    type("pageto", "3 ");
    type("Text1", "2");
    child<QComboBox>("Combo1")->setCurrentText("Office");
    dialog->print();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->request().has_value());
    const PrintRequest& request = *dialog->request();
    EXPECT_EQ(request.fromPage, 2);
    EXPECT_EQ(request.toPage, 3);
    EXPECT_EQ(request.copies, 2);
    EXPECT_FALSE(request.wholeDocument);
    EXPECT_EQ(request.destination, (PrintDestination{"Office", ""}));
}

TEST_F(PrintDialogTest, BadRangeOrCopiesKeepTheDialogOpen) {
    const struct {
        const char* from;
        const char* to;
        const char* copies;
    } cases[] = {{"3", "2", "1"}, {"1", "20001", "1"}, {"1", "1", "0"}};
    for (const auto& c : cases) {
        dialogs.shown.clear();
        open();
        type("pagefrom", c.from);
        type("pageto", c.to);
        type("Text1", c.copies);
        dialog->print();
        EXPECT_EQ(dialogs.titledTexts(), Lines{"<122>: <132>"}) << c.from << "-" << c.to << "x" << c.copies;
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        EXPECT_FALSE(dialog->request().has_value());
        EXPECT_EQ(dialog->result(), 0);
    }
}

TEST_F(PrintDialogTest, PrinterNotInstalledClosesTheDialogWithoutARequest) {
    open();
    // "office" differs from the listed "Office", so print() shows message 133 and leaves no
    // request.
    child<QComboBox>("Combo1")->setCurrentText("office");
    dialog->print();
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<122>: <133>"});
    EXPECT_FALSE(dialog->request().has_value());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(PrintDialogTest, PdfFileAsksForTheFileName) {
    open();
    // Index 2 is the PDF-file entry, and a question that returns nothing leaves no request.
    child<QComboBox>("Combo1")->setCurrentIndex(2);
    dialog->setPdfFileQuestion([] { return std::nullopt; });
    dialog->print();
    EXPECT_FALSE(dialog->request().has_value());
    EXPECT_EQ(dialog->result(), 0);

    // Once the question gives a path, the request carries it as a file with no printer, with the
    // whole document still ticked.
    dialog->setPdfFileQuestion([] { return std::optional<std::string>("/tmp/june.pdf"); });
    dialog->print();
    ASSERT_TRUE(dialog->request().has_value());
    EXPECT_EQ(dialog->request()->destination, (PrintDestination{"", "/tmp/june.pdf"}));
    EXPECT_TRUE(dialog->request()->wholeDocument);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintDialogTest, PrintersThatCannotBeListedLeaveThePdfFile) {
    // Listing the printers fails with PrinterInformation, so message 130 appears under title 131
    // and only the PDF-file entry remains.
    printers.listStatus = {PrinterFailure::PrinterInformation, {}};
    open("");
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<131>: <130>"});
    EXPECT_EQ(child<QComboBox>("Combo1")->count(), 1);
    EXPECT_EQ(child<QComboBox>("Combo1")->currentText(), "<301>");
}

} // namespace
} // namespace tyx
