/*
 * Tests FileTypeSettingsModel, which shows the page size of one file type in millimetres and twips
 * together with its paper name, and on apply writes the twips, orientation and printer back to
 * Settings. The fixture stores for TXT a size that matches no paper and for LST the twips of
 * Letter. The paper table functions that convert between units and names are tested on their own
 * at the end.
 */
#include "common/settings.h"
#include "config/file_type_settings_model.h"
#include "config/paper_table.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

class FileTypeSettingsModelTest : public testing::Test {
protected:
    void SetUp() override {
        settings.set("TXT_LENGTH", "15100");
        settings.set("TXT_WIDTH", "10000");
        // The orientation is stored with blanks and in lower case to show that apply writes it
        // trimmed and in upper case.
        settings.set("TXT_ORIENTATION", " landscape ");
        settings.set("TXT_PRINTER", "office");
        settings.set("LST_LENGTH", "15840");
        settings.set("LST_WIDTH", "12240");
    }
    void expectSize(const char* lengthMm, const char* widthMm, const char* lengthTwips,
                    const char* widthTwips, const char* paper) {
        const FileTypeFields& f = model.fields();
        EXPECT_EQ(f.lengthMillimetres, lengthMm);
        EXPECT_EQ(f.widthMillimetres, widthMm);
        EXPECT_EQ(f.lengthTwips, lengthTwips);
        EXPECT_EQ(f.widthTwips, widthTwips);
        EXPECT_EQ(f.paper, paper);
    }

    Settings settings;
    // The model holds this flag by reference; the custom-size test sets it back to false before
    // choosing another type.
    bool lock = false;
    FileTypeSettingsModel model{settings, lock};
};

TEST_F(FileTypeSettingsModelTest, ChoosingLetterShowsItsMillimetresAndAppliesItsTwips) {
    model.chooseType("TXT");
    model.choosePaper("Letter");
    expectSize("279", "216", "15840", "12240", "Letter");
    EXPECT_TRUE(model.applyEnabled());
    // Apply writes the paper's own twips, not twips computed from its rounded millimetres, and
    // leaves the printer as it was; afterwards nothing is left to apply.
    model.apply();
    EXPECT_EQ(settings.get("TXT_LENGTH"), "15840");
    EXPECT_EQ(settings.get("TXT_WIDTH"), "12240");
    EXPECT_EQ(settings.get("TXT_ORIENTATION"), "LANDSCAPE");
    EXPECT_EQ(settings.get("TXT_PRINTER"), "office");
    EXPECT_FALSE(model.applyEnabled());
}

TEST_F(FileTypeSettingsModelTest, TypingTheMillimetresOfA4SelectsA4WithItsExactTwips) {
    model.chooseType("TXT");
    // Typed millimetres that match a paper in the table select that paper and take its stored
    // twips.
    model.typeLengthMillimetres("297");
    model.typeWidthMillimetres("210");
    expectSize("297", "210", "16840", "11907", "A4");
    model.apply();
    EXPECT_EQ(settings.get("TXT_LENGTH"), "16840");
    EXPECT_EQ(settings.get("TXT_WIDTH"), "11907");
}

TEST_F(FileTypeSettingsModelTest, AnotherPairIsCustom) {
    model.chooseType("TXT");
    model.typeLengthMillimetres("300");
    model.typeWidthMillimetres("200");
    // A pair that matches no paper is custom, and its twips follow the millimetres at 56.7 per
    // millimetre, rounded: 300 gives 17010 and 200 gives 11340.
    expectSize("300", "200", "17010", "11340", kCustomPaperName);
}

TEST_F(FileTypeSettingsModelTest, StoredCustomSizeIsHeldInWholeMillimetresWhileAStoredPaperStaysExact) {
    // Stored twips that match no paper are shown in whole millimetres and turned back into twips,
    // so 266 mm becomes 15082; apply is not enabled, yet calling it stores that rounded value.
    model.chooseType("TXT"); // 15100 twips are 266.3 mm, 10000 twips 176.4 mm
    expectSize("266", "176", "15082", "9979", kCustomPaperName);
    EXPECT_FALSE(model.applyEnabled());
    model.apply();
    EXPECT_EQ(settings.get("TXT_LENGTH"), "15082");

    lock = false;
    // The Letter twips stored for LST name a paper, so they stay exact.
    model.chooseType("LST");
    expectSize("279", "216", "15840", "12240", "Letter");
}

TEST_F(FileTypeSettingsModelTest, ReportTypesHaveOnlyAPrinter) {
    settings.set("TYX_PRINTER", "laser");
    model.chooseType("TXT");
    model.chooseType("TYX");
    // A report type has no page fields, so they show empty and apply writes only its printer.
    EXPECT_FALSE(model.hasPageSettings());
    expectSize("", "", "", "", "");
    EXPECT_EQ(model.fields().printer, "laser");
    model.setPrinter("ink");
    model.apply();
    EXPECT_EQ(settings.get("TYX_PRINTER"), "ink");
    EXPECT_EQ(settings.get("TYX_LENGTH"), "");
}

TEST(PaperTable, MillimetresAndTwips) {
    // Empty text counts as zero, PaperNameForMillimetres trims blanks, and the custom name has no
    // twips, so PaperTwips returns false for it.
    EXPECT_EQ(TwipsFromMillimetres("297"), 16840);
    EXPECT_EQ(TwipsFromMillimetres(""), 0);
    EXPECT_EQ(MillimetresFromTwips("12240"), 216);
    EXPECT_EQ(PaperNameForMillimetres(" 220 ", "110"), "Envelope DL");
    long long length = 0, width = 0;
    ASSERT_TRUE(PaperTwips("Envelope 10", length, width));
    EXPECT_EQ(length, 13680);
    EXPECT_EQ(width, 5933);
    EXPECT_FALSE(PaperTwips(kCustomPaperName, length, width));
}

} // namespace
} // namespace tyx
