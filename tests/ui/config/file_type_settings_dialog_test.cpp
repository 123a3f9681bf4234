/*
 * Sets up a FileTypeSettingsDialog on settings holding a printer name and a Letter-sized text
 * page. It then checks which frames each type enables and how typed millimetres pick a paper and
 * are applied to the settings.
 */
#include "common/language.h"
#include "common/settings.h"
#include "fakes/recording_printer.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "ui/config/file_type_settings_dialog.h"
#include "ui/viewer/widget_application.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class FileTypeSettingsDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount);
    }
    void SetUp() override {
        // 12240 by 15840 twips is 8.5 by 11 inches at 1440 twips to the inch, which the dialog
        // shows as Letter for type 2.
        settings.set("TYX_PRINTER", "Label writer");
        settings.set("TXT_LENGTH", "15840");
        settings.set("TXT_WIDTH", "12240");
        dialog = std::make_unique<FileTypeSettingsDialog>(settings, printer, dialogs);
    }
    template <typename Widget> Widget* child(const char* name) const {
        auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool enabled(const char* name) const { return child<QWidget>(name)->isEnabled(); }

    Settings settings;
    test::RecordingPrinter printer;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FileTypeSettingsDialog> dialog;
};

TEST_F(FileTypeSettingsDialogTest, ReportTypeLeavesOnlyThePrinterEnabled) {
    // Choosing type 2 first checks that type 0 undoes what another type set up.
    dialog->chooseType(2);
    dialog->chooseType(0);
    EXPECT_TRUE(enabled("Frame1"));
    EXPECT_TRUE(enabled("Combo_Printer"));
    for (const char* frame : {"Frame2", "Frame3", "Frame4", "Frame5"})
        EXPECT_FALSE(enabled(frame)) << frame;
    EXPECT_EQ(child<QComboBox>("Combo_Printer")->currentText(), "Label writer");
    EXPECT_EQ(child<QLineEdit>("Length_crt")->text(), "");
    EXPECT_EQ(child<QComboBox>("Combo_Printer")->count(), 2);
    // Command1 stays disabled, since choosing types alone leaves nothing to apply.
    EXPECT_FALSE(enabled("Command1"));
}

TEST_F(FileTypeSettingsDialogTest, TypedMillimetresChooseThePaperAndApplyStoresItsTwips) {
    dialog->chooseType(2);
    EXPECT_EQ(child<QComboBox>("PaperSize_")->currentText(), "Letter");
    QLineEdit* length = child<QLineEdit>("Length_crt");
    QLineEdit* width = child<QLineEdit>("Width_crt");
    length->clear();
    QTest::keyClicks(length, "297");
    width->clear();
    QTest::keyClicks(width, "210");
    // 297 by 210 mm selects A4, and the twip fields show 16840 and 11907, the values that are then
    // stored.
    EXPECT_EQ(child<QComboBox>("PaperSize_")->currentText(), "A4");
    EXPECT_EQ(child<QLineEdit>("Length_")->text(), "16840");
    EXPECT_EQ(child<QLineEdit>("Width_")->text(), "11907");
    ASSERT_TRUE(enabled("Command1"));

    // Leaving the changes for the type list asks first; Yes applies them.
    dialogs.answers = {true};
    // With Yes scripted, the question is asked once and the changes are stored with portrait
    // orientation. Command1 is left disabled, as nothing is pending.
    dialog->askToApplyChanges();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, Message(Msg::ChangesToFileTypeNot));
    EXPECT_EQ(settings.get("TXT_LENGTH"), "16840");
    EXPECT_EQ(settings.get("TXT_WIDTH"), "11907");
    EXPECT_EQ(settings.get("TXT_ORIENTATION"), "PORTRAIT");
    EXPECT_FALSE(enabled("Command1"));
}

} // namespace
} // namespace tyx
