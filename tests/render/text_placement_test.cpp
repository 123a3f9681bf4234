/*
 * Tests where the screen renderer places text runs. The placement rows cover alignment around a
 * tab position, trimming, new-line steps and one-off spacing, XY, TOP and the previous line,
 * variables as positions, zoom, date and time fields, and lines that draw nothing. The state tests
 * cover a group left open across lines, zoomed font size and line width, find highlighting with a
 * distinct current match, what a new page resets, and colours and font flags. The fixture measures
 * 100 twips a byte and 200 a line.
 */
#include "language/render_state.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace tyx::test {
namespace {

// Keeps the text and the first two numbers of a text call, its x and y.
struct TextAt {
    std::string text;
    double x;
    double y;
    bool operator==(const TextAt&) const = default;
};

void PrintTo(const TextAt& at, std::ostream* out) {
    *out << '"' << at.text << "\" at " << at.x << ',' << at.y;
}

// zoom and page default to 1, so most rows give only a name, lines and texts.
struct PlacementCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<TextAt> expected;
    double zoom = 1;
    int page = 1;
};

void PrintTo(const PlacementCase& row, std::ostream* out) {
    *out << row.name;
}

class TextPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, DrawsTextsWhereTheLineSays) {
    RenderFixture fixture;
    fixture.context.zoom = GetParam().zoom;
    fixture.renderer.beginPage(GetParam().page);
    // Defines $POS as 300; the VariablePosition row uses it in lower case.
    fixture.variables.addDefinition("$POS=300");
    fixture.render(GetParam().lines);

    std::vector<TextAt> drawn;
    for (const DrawCall& call : fixture.surface.callsOf(DrawCall::Kind::Text))
        drawn.push_back({call.text, call.a, call.b});
    EXPECT_EQ(drawn, GetParam().expected);
    EXPECT_TRUE(fixture.dialogs.shown.empty());
}

// "12.50" is 500 wide, so right-aligned on 200 it starts at -300. Untrimmed "   12.5   " is 1000
// wide, starting at 2000. "ABCD" (400) centred on 1000 starts at 800. "Cd" follows "Ab" at 200.
// Page 3 prints " 3 " after "Total", at 500. A spacing of 500 lasts one step, so B lands at
// 500+200=700. TAB=50 adds to 100, giving 150. A date in the same group as a tab starts at the pen
// and is 8 bytes wide, so "x" lands at 800.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextPlacement,
    testing::Values(
        PlacementCase{"RightAlignedTextEndsAtTheTab", {"{A=R;200}12.50{A=L}"}, {{"12.50", -300, 0}}},
        PlacementCase{"TrimmedRightAlignIgnoresBlanks", {"{A=R;3000}   12.5   {A=L}"}, {{"12.5", 2600, 0}}},
        PlacementCase{
            "UntrimmedRightAlignCountsBlanks", {"{TR=N;A=R;3000}   12.5   {A=L}"}, {{"   12.5   ", 2000, 0}}},
        PlacementCase{"CentredOnTheTab", {"{A=C;1000}ABCD"}, {{"ABCD", 800, 0}}},
        PlacementCase{"RunsFollowEachOther", {"Ab{B=Y}Cd"}, {{"Ab", 0, 0}, {"Cd", 200, 0}}},
        PlacementCase{"PageNumberHasBlanksAround", {"Total{PAG}"}, {{"Total", 0, 0}, {" 3 ", 500, 0}}, 1, 3},
        PlacementCase{
            "NewLineThenPositions", {"{\\N}{50}Name{200}Value"}, {{"Name", 50, 200}, {"Value", 200, 200}}},
        PlacementCase{
            "SpacingLastsForOneStep", {"{SPACING=500;\\N}A", "{\\N}B"}, {{"A", 0, 500}, {"B", 0, 700}}},
        PlacementCase{"PreviousLineGoesUp", {"{XY=0,1000;\\P}X"}, {{"X", 0, 800}}},
        PlacementCase{"TopOfPage", {"{XY=0,1000;TOP}X"}, {{"X", 0, 0}}},
        PlacementCase{"XYWithZeroKeepsThatAxis", {"{XY=0,1000}Text"}, {{"Text", 0, 1000}}},
        PlacementCase{"TabAddsToThePosition", {"{100;TAB=50}X"}, {{"X", 150, 0}}},
        PlacementCase{"VariablePosition", {"{$pos}X"}, {{"X", 300, 0}}},
        PlacementCase{"ZoomScalesPositions", {"{S=10;XY=100,200}A"}, {{"A", 200, 400}}, 2},
        PlacementCase{"ZoomScalesLineSteps", {"{\\N;75}A{TAB=25}B"}, {{"A", 150, 400}, {"B", 300, 400}}, 2},
        PlacementCase{"DateAfterAGroupBoundaryIsAtTheTab", {"{40}{DATE}"}, {{"03/14/26", 40, 0}}},
        PlacementCase{"DateInTheSameGroupIsAtThePen", {"{40;DATE}x"}, {{"03/14/26", 0, 0}, {"x", 800, 0}}},
        PlacementCase{"DateAndTimeFields",
                      {"{DAY;MONTH;YEAR;HOUR;MINUTE;SECOND;TIME}"},
                      {{"14", 0, 0},
                       {"3", 200, 0},
                       {"2026", 300, 0},
                       {"9", 700, 0},
                       {"5", 800, 0},
                       {"3", 900, 0},
                       {"09:05:03", 1000, 0}}},
        PlacementCase{"LinesWithoutContentAreSkipped", {" [data] ", "end_of_file", "X"}, {{"X", 0, 0}}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// The blank appended to every line joins an open group: "S=12 " still reads as 12.
TEST(TextPlacementState, GroupLeftOpenAtTheLineEndClosesOnTheNextLine) {
    RenderFixture fixture;
    fixture.render({"Price {B=1;S=12", "}Z"});

    const auto texts = fixture.surface.callsOf(DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Price");
    EXPECT_EQ(texts[0].font, RecordedFont{});
    EXPECT_EQ(texts[1].text, "}Z");
    EXPECT_EQ(texts[1].font, (RecordedFont{"arial", 12, true}));
    EXPECT_TRUE(fixture.dialogs.shown.empty());
}

TEST(TextPlacementState, ZoomScalesFontSizeAndLineWidth) {
    // One fixture for all rows. Each width is doubled by the zoom and rounded half to even, but
    // never below 1: 0.4 gives 1, 2.8 gives 3, 2.5 gives 2, 3.5 gives 4, and 0 gives 1. S=9
    // becomes 18.
    RenderFixture fixture;
    fixture.context.zoom = 2;
    const struct {
        const char* line;
        int width;
    } widths[] = {{"{W=0.2}", 1}, {"{W=1.4}", 3}, {"{W=1.25}", 2}, {"{W=1.75}", 4}, {"{W=0}", 1}};
    for (const auto& [line, width] : widths) {
        fixture.render({line});
        EXPECT_EQ(fixture.surface.width, width) << line;
    }
    fixture.render({"{S=9}"});
    EXPECT_EQ(fixture.surface.font.size, 18);
}

TEST(TextPlacementState, FindTextIsHighlightedBehindTheRun) {
    RenderFixture fixture;
    // The find text matches "Grand TOTAL" regardless of case. A yellow box is drawn before the
    // text over the run: 2000 minus 11 bytes at 100 each gives 900 to 2000, 200 high. The text
    // keeps colour 4, (128,0,0). "Other" does not match and gets no box.
    fixture.context.findText = "total";
    fixture.render({"{C=4;A=R;2000}Grand TOTAL", "Other"});

    const auto& calls = fixture.surface.calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::FilledBox);
    EXPECT_EQ(calls[0].color, (Color{255, 255, 0}));
    EXPECT_EQ((std::vector<double>{calls[0].a, calls[0].b, calls[0].c, calls[0].d}),
              (std::vector<double>{900, 0, 2000, 200}));
    EXPECT_EQ(calls[1].text, "Grand TOTAL");
    EXPECT_EQ(calls[1].a, 900);
    EXPECT_EQ(calls[1].color, (Color{128, 0, 0}));
    EXPECT_EQ(calls[2].text, "Other");
}

// The lines are counted as the find counts them: the second matching line of page 1 is the current one.
TEST(TextPlacementState, TheCurrentMatchStandsOutFromTheOthers) {
    // driveLine counts matching lines as the find does. Each of the three matching lines gets a
    // box, and only the one at matchLine is orange.
    RenderFixture fixture;
    fixture.context.findText = "total";
    fixture.context.matchPage = 1;
    fixture.context.matchLine = 1;
    for (const char* line : {"total a", "none", "{B=Y}Total b", "total c"})
        fixture.renderer.driveLine(line);

    std::vector<Color> marks;
    for (const DrawCall& call : fixture.surface.callsOf(DrawCall::Kind::FilledBox))
        marks.push_back(call.color);
    EXPECT_EQ(marks, (std::vector<Color>{{255, 255, 0}, {255, 150, 0}, {255, 255, 0}}));
}

TEST(TextPlacementState, MatchCaseAndEmptyFindTextHighlightNothing) {
    // With match case on, "total" misses "TOTAL"; an empty find text marks nothing.
    for (const auto& [find, matchCase] : {std::pair{"total", true}, std::pair{"", false}}) {
        RenderFixture fixture;
        fixture.context.findText = find;
        fixture.context.matchCase = matchCase;
        fixture.render({"Grand TOTAL"});
        EXPECT_TRUE(fixture.surface.callsOf(DrawCall::Kind::FilledBox).empty()) << find;
    }
}

TEST(TextPlacementState, PageResetRestoresTheStyleButKeepsTheFont) {
    RenderFixture fixture;
    // After beginPage, alignment, trim, the bold, italic, underline and strike flags, colour,
    // width and link count are reset. Font name and size, spacing, barcode mode and the pending
    // link are kept.
    fixture.render({"{A=R;TR=N;B=Y;I=Y;U=Y;ST=Y;C=12;W=3;F=times;S=12;SPACING=50;BAR;LINK=x}"});
    fixture.renderer.beginPage(2);

    EXPECT_EQ(fixture.state.alignment, 'L');
    EXPECT_TRUE(fixture.state.trim);
    EXPECT_EQ(fixture.surface.font, (RecordedFont{"times", 12, false, false, false, false}));
    EXPECT_EQ(fixture.surface.color, Color{});
    EXPECT_EQ(fixture.surface.width, 1);
    EXPECT_EQ(fixture.state.spacing, 50);
    EXPECT_TRUE(fixture.state.barcodeMode);
    EXPECT_TRUE(fixture.state.pendingLink);
    EXPECT_EQ(fixture.state.linkCount, 0);
    EXPECT_EQ(fixture.context.pageNumber, 2);
}

TEST(TextPlacementState, ColoursAndFontFlags) {
    const struct {
        const char* line;
        Color color;
    } colours[] = {{"{C=12}", {255, 0, 0}},
                   {"{C=6.6}", {192, 192, 192}},
                   {"{C=0,128,255}", {0, 128, 255}},
                   {"{C=300,0.5,1.5}", {255, 0, 2}}};
    RenderFixture fixture;
    for (const auto& [line, color] : colours) {
        fixture.render({line});
        EXPECT_EQ(fixture.surface.color, color) << line;
    }
    // Y, 1 and y set a flag, while N, 0, an empty value and n clear it; the font name keeps its
    // blanks and the size may be fractional.
    fixture.render({"{B=Y;I=1;U=y;ST=Y;F=Courier New;S=7.5}"});
    EXPECT_EQ(fixture.surface.font, (RecordedFont{"Courier New", 7.5, true, true, true, true}));
    fixture.render({"{B=N;I=0;U=;ST=n}"});
    EXPECT_EQ(fixture.surface.font, (RecordedFont{"Courier New", 7.5, false, false, false, false}));
    EXPECT_TRUE(fixture.dialogs.shown.empty());
}

} // namespace
} // namespace tyx::test
