/*
 * Checks the toolbar table and its hidden and enabled sets, the zoom levels with their texts and
 * fits, and how a page is placed and scrolled along one axis.
 */
#include "viewer/page_placement.h"
#include "viewer/toolbar_model.h"
#include "viewer/zoom_levels.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(ToolbarModel, ThirtyOnePlacesWithTheirKeysInOrder) {
    const auto& buttons = ToolbarButtons();
    EXPECT_STREQ(buttons[0].key, "back01");
    EXPECT_STREQ(buttons[12].key, "imprime");
    EXPECT_STREQ(buttons[30].key, "about");
    // Numbers run 1 to 31 in table order, one above each index.
    for (int i = 0; i < kToolbarButtonCount; ++i)
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)].number, i + 1);
    ASSERT_NE(FindToolbarButton("findagain"), nullptr);
    EXPECT_EQ(FindToolbarButton("findagain")->tooltip, Msg::FindAgain);
    EXPECT_EQ(FindToolbarButton("nothing"), nullptr);
}

TEST(ToolbarModel, OptionLettersHideTheirGroups) {
    const auto hidden = [](ViewerOptionFlags options, bool edit) {
        return HiddenToolbarButtons(options, edit);
    };
    // With no option letters and no edit flag, bits 26 to 28 are hidden; with edit, none are.
    EXPECT_EQ(hidden({}, false).to_string(), ToolbarSet().set(26).set(27).set(28).to_string());
    EXPECT_TRUE(hidden({}, true).none());
    ViewerOptionFlags osx;
    osx.O = osx.S = osx.X = true;
    EXPECT_TRUE(hidden(osx, true).test(21));
    ViewerOptionFlags os;
    os.O = os.S = true;
    EXPECT_FALSE(hidden(os, true).test(21));
    ViewerOptionFlags d;
    d.D = true;
    EXPECT_EQ(hidden(d, true).count(), 6u);
}

TEST(ToolbarModel, EnabledButtonsFollowPagesAndPermissions) {
    const auto none = EnabledToolbarButtons(false, 0, {});
    // Without a report, 18 and 31 stay enabled while 4 and 13 do not.
    EXPECT_TRUE(none.test(18) && none.test(31) && !none.test(4) && !none.test(13));
    const auto onePage = EnabledToolbarButtons(true, 1, {false, true, false, true});
    EXPECT_FALSE(onePage.test(1) || onePage.test(5));
    EXPECT_FALSE(onePage.test(13) || onePage.test(14) || onePage.test(19));
    EXPECT_TRUE(onePage.test(16) && onePage.test(20) && onePage.test(7));
    // Button 4 is enabled with a report whether its page count is 0 or 3.
    EXPECT_TRUE(EnabledToolbarButtons(true, 0, {}).test(4));
    EXPECT_TRUE(EnabledToolbarButtons(true, 3, {}).test(4));
}

TEST(ZoomLevels, StepsThroughTheNineLevelsAndStopsAtTheEnds) {
    double factor = 1;
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        factor = ZoomStep(factor, true);
        seen += ZoomBoxText(factor) + ";";
    }
    // Up from 100 % the steps are 120, 150, 180, 200 and 300, where they stop.
    EXPECT_EQ(seen, "120 %;150 %;180 %;200 %;300 %;300 %;");
    EXPECT_EQ(ZoomStep(0.25, false), 0.25);
    EXPECT_EQ(ZoomStatusText(1.5), " 150 % ...");
    EXPECT_DOUBLE_EQ(ZoomFromBoxText("75 %"), 0.75);
    EXPECT_DOUBLE_EQ(ZoomStep(1.1, true), 1.2);
}

TEST(ZoomLevels, TypedZoomsAreWholePercentagesWithinTheLevels) {
    const struct {
        const char* typed;
        std::optional<double> factor;
    } cases[] = {{"65", 0.65},           {" 150 % ", 1.5}, {"25%", 0.25}, {"300", 3.0},
                 {"1000", std::nullopt}, {"24", {}},       {"301", {}},   {"abc", {}},
                 {"fit", std::nullopt},  {"", {}},         {"1.5", {}},   {"-50", {}}};
    // Whole percentages from 25 to 300 pass with optional spaces and %; decimals, signs, words,
    // empty text and values outside the range fail.
    for (const auto& c : cases)
        EXPECT_EQ(ZoomFromTypedText(c.typed), c.factor) << c.typed;
}

TEST(ZoomLevels, FitsTheWidthOrTheWholePageWithinTheLevels) {
    // Width fit is view width over page width, 1000/800 = 1.25, and page fit takes the smaller of
    // that and 550/1100 = 0.5.
    EXPECT_DOUBLE_EQ(FitZoom(ZoomFit::Width, 800, 1100, 1000, 500), 1.25);
    EXPECT_DOUBLE_EQ(FitZoom(ZoomFit::Page, 800, 1100, 1000, 550), 0.5);
    // Fits outside the levels are clamped: 8000/800 = 10 becomes 3.0, and 100/1100 becomes 0.25.
    EXPECT_DOUBLE_EQ(FitZoom(ZoomFit::Width, 800, 1100, 8000, 500), 3.0);
    EXPECT_DOUBLE_EQ(FitZoom(ZoomFit::Page, 800, 1100, 1000, 100), 0.25);
}

TEST(PagePlacement, CentresSmallPagesAndScrollsLargeOnesInTwentySteps) {
    // A 600 page in a 1000 view is centred at (1000-600)/2 = 200 with no scroll bar.
    EXPECT_EQ(PlacePageAxis(600, 1000, 7).offset, 200);
    EXPECT_FALSE(PlacePageAxis(600, 1000, 7).scrollBarShown);
    EXPECT_EQ(PlacePageAxis(3000, 1000, 0).offset, 0);
    // A 3000 page in a 1000 view scrolls 2000 over twenty steps of 100 each, and a value of 25
    // stops at 20.
    EXPECT_EQ(PlacePageAxis(3000, 1000, 10).offset, -1000);
    EXPECT_EQ(PlacePageAxis(3000, 1000, 20).offset, -2000);
    EXPECT_EQ(PlacePageAxis(3000, 1000, 25).offset, -2000);
    EXPECT_EQ(ScrollValueForOffset(3000, 1000, -1000), 10);
    EXPECT_EQ(ScrollValueForOffset(3000, 1000, 300), 0);
    EXPECT_EQ(ScrollValueForOffset(3000, 1000, -5000), 20);
}

} // namespace
} // namespace tyx
