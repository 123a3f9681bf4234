/*
 * Tests the printer renderer where it differs from the screen. XY positions text from the top of
 * the printable area. The top margin is added to the y given to XYLINE, BOX, BOXF, CIRCLE and PIC.
 * Zoom is ignored. Line width is four pixels per unit. Screen-only commands count as unknown.
 * Picture links are ignored, and EXEC runs for print and both. drawn() and Call() turn calls into
 * the same string format, so each expected list compares in a single EXPECT_EQ.
 */
#include "common/text.h"
#include "language/render_state.h"
#include "render_fixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tyx::test {
namespace {

// The top margin TM, added to given y values and used by TOP.
constexpr double kTopMargin = 500;

// A printer renderer for a report with TM = 500, with a zoom left over from the screen that paper ignores.
struct PrinterFixture : PrinterRenderFixture {
    PrinterFixture() {
        context.topMargin = kTopMargin;
        // A zoom of 3 that every expectation below must ignore.
        context.zoom = 3;
        surface.pictures = {"logo.png"};
    }

    // Every drawing call as kind, text and its four numbers.
    std::vector<std::string> drawn() const {
        std::vector<std::string> calls;
        for (const DrawCall& call : surface.calls)
            calls.push_back(std::to_string(static_cast<int>(call.kind)) + " " + call.text + " " +
                            Numbers(call.a, call.b, call.c, call.d));
        return calls;
    }

    // Shared by drawn() and Call() so both sides print doubles identically.
    static std::string Numbers(double a, double b, double c, double d) {
        std::ostringstream out;
        out << a << ',' << b << ',' << c << ',' << d;
        return out.str();
    }
};

// Builds one expected call in the format drawn() produces.
std::string Call(DrawCall::Kind kind, const std::string& text, double a, double b, double c, double d) {
    return std::to_string(static_cast<int>(kind)) + " " + text + " " + PrinterFixture::Numbers(a, b, c, d);
}

using K = DrawCall::Kind;

TEST(PrinterRenderer, PlacesTextsAndFiguresOnThePrintableArea) {
    const struct {
        const char* name;
        std::string line;
        std::vector<std::string> expected;
    } cases[] = {
        // XY measures from the top of the printable area: TM higher than on screen.
        {"XYIsNotMovedByTheTopMargin", "{XY=0,1000}Text", {Call(K::Text, "Text", 0, 1000, 0, 0)}},
        {"XYLineGetsTheTopMargin", "{XYLINE=0,1000,5000,1000}", {Call(K::Line, "", 0, 1500, 5000, 1500)}},
        {"BoxGetsTheTopMargin", "{BOX=100,200,300,400}", {Call(K::Box, "", 100, 700, 400, 1100)}},
        {"FilledBoxGetsTheTopMargin",
         "{BOXF=100,200,300,400}",
         {Call(K::FilledBox, "", 100, 700, 400, 1100)}},
        {"LineStaysAtThePen", "{XY=0,800;LINE=100,300}", {Call(K::Line, "", 100, 800, 300, 800)}},
        {"CircleGivenYGetsTheTopMargin", "{CIRCLE=500,600,100}", {Call(K::Circle, "", 500, 1100, 100, 0)}},
        // A bullet is measured with the printer's own text height (200 at 10 points) from the pen.
        {"BulletAtThePen", "{XY=0,800;CIRCLE=0,0,0}", {Call(K::Circle, "", 200.0 / 3, 900, 200.0 / 3, 0)}},
        {"PictureGivenYGetsTheTopMargin",
         "{PIC=logo.png,100,200,50,60}",
         {Call(K::Picture, "logo.png", 100, 700, 50, 60)}},
        {"PictureZerosTakeThePen",
         "{XY=40,80;PIC=logo.png,0,0,50,60}",
         {Call(K::Picture, "logo.png", 40, 80, 50, 60)}},
        {"TopPutsThePenAtTheTopMargin", "{XY=0,3000;TOP}X", {Call(K::Text, "X", 0, 500, 0, 0)}},
        {"NewLineStepsBySpacing", "{XY=0,1000;\\N}X", {Call(K::Text, "X", 0, 1200, 0, 0)}},
        {"PositionsAreNotZoomed", "{S=12;700}X", {Call(K::Text, "X", 700, 0, 0, 0)}},
        // With TRIM=N the blanks are printed but the alignment measures the number alone.
        {"UntrimmedRightAlignMeasuresTheTrimmedText",
         "{TR=N;A=R;3000}  12.5  {A=L}",
         {Call(K::Text, "  12.5  ", 2600, 0, 0, 0)}},
        {"UntrimmedCentreMeasuresTheTrimmedText",
         "{TR=N;A=C;1000} AB {A=L}",
         {Call(K::Text, " AB ", 900, 0, 0, 0)}},
        {"TrimmedRightAlign", "{A=R;3000}  12.5  {A=L}", {Call(K::Text, "12.5", 2600, 0, 0, 0)}},
    };
    for (const auto& c : cases) {
        PrinterFixture fixture;
        fixture.render({c.line});
        EXPECT_EQ(fixture.drawn(), c.expected) << c.name;
        EXPECT_TRUE(fixture.dialogs.shown.empty()) << c.name;
    }
}

// TOP sets the line position to TM. SPACING=300 applies to the next new line only, giving 800, and
// the spacing is 200 again afterwards.
TEST(PrinterRenderer, TopAndNewLineMoveTheLinePosition) {
    PrinterFixture fixture;
    fixture.render({"{XY=0,3000;TOP}"});
    EXPECT_EQ(fixture.state.linePosition, kTopMargin);
    fixture.render({"{SPACING=300;\\N}"});
    EXPECT_EQ(fixture.state.linePosition, kTopMargin + 300);
    EXPECT_EQ(fixture.surface.y, kTopMargin + 300);
    EXPECT_EQ(fixture.state.spacing, 200);
}

TEST(PrinterRenderer, FontSizeIsPointsUnzoomed) {
    // S=12 stays 12 points despite zoom 3.
    PrinterFixture fixture;
    fixture.render({"{S=12}"});
    EXPECT_EQ(fixture.surface.font.size, 12);
}

TEST(PrinterRenderer, LineWidthIsFourPixelsPerUnitRoundedHalfToEven) {
    const struct {
        const char* command;
        int width;
    } cases[] = {{"W=1", 4}, {"W=0.625", 2}, {"W=0.875", 4}, {"W=0.1", 0}};
    for (const auto& c : cases) {
        PrinterFixture fixture;
        fixture.surface.width = 7;
        fixture.renderer.executeCommand(c.command);
        // The recording surface refuses widths below 1 as a printer does.
        EXPECT_EQ(fixture.surface.width, c.width == 0 ? 7 : c.width) << c.command;
    }
}

// A refused width shows the failure box with a colon where the screen uses a full stop, and the
// text after it is still printed.
TEST(PrinterRenderer, RefusedWidthShowsTheFailureBoxWithAColon) {
    PrinterFixture fixture;
    fixture.render({"{W=0}Text"});
    EXPECT_EQ(fixture.failureTexts(), std::vector<std::string>{"W=0: <207>"});
    EXPECT_EQ(fixture.dialogs.shown.at(0).title, "<0>");
    EXPECT_EQ(fixture.surface.texts(), std::vector<std::string>{"Text"});
}

TEST(PrinterRenderer, ScreenOnlyCommandsAreUnknownOnPaper) {
    for (const char* line :
         {"{LINK=x}Text", "{ST=Y}Text", "{SND=bell.wav}Text", "{NOLINK}Text", "{ENDLINK}Text"}) {
        PrinterFixture fixture;
        fixture.dialogs.answers = {false};
        fixture.render({line});
        // Takes the characters between '{' and the first '}' and upper-cases them: "{LINK=x}Text"
        // gives "LINK=X".
        const std::string group = ToUpper(std::string(line + 1, std::string(line).find('}') - 1));
        EXPECT_EQ(fixture.problemTexts(), std::vector<std::string>{"<205> " + group + "\n\n<206>"}) << line;
        EXPECT_EQ(fixture.surface.texts(), std::vector<std::string>{"Text"}) << line;
        EXPECT_FALSE(fixture.state.pendingLink) << line;
    }
}

// After the true answer to LINK=X the second LINK is not asked about, and both texts still print.
TEST(PrinterRenderer, UnknownCommandsAreAskedAboutUntilSilenced) {
    PrinterFixture fixture;
    fixture.dialogs.answers = {true};
    fixture.render({"{LINK=x}One", "{LINK=y}Two"});
    EXPECT_EQ(fixture.problemTexts(), std::vector<std::string>{"<205> LINK=X\n\n<206>"});
    EXPECT_EQ(fixture.surface.texts(), (std::vector<std::string>{"One", "Two"}));
}

// On paper the picture is drawn but its target makes no link and leaves none pending.
TEST(PrinterRenderer, PictureLinkIsIgnored) {
    PrinterFixture fixture;
    fixture.render({"{PIC=logo.png,100,200,50,60,next.tyx}"});
    EXPECT_EQ(fixture.state.linkCount, 0);
    EXPECT_FALSE(fixture.state.pendingLink);
    EXPECT_EQ(fixture.surface.callsOf(K::Picture).size(), 1u);
}

// With the flag set, no mode, print and BOTH open the target; VIEWER opens nothing.
TEST(PrinterRenderer, ExecRunsForPrintAndBoth) {
    const struct {
        const char* line;
        std::vector<std::string> opened;
    } cases[] = {
        {"{EXEC=a.pdf,ALWAYS}", {"a.pdf"}},
        {"{EXEC=a.pdf,ALWAYS,print}", {"a.pdf"}},
        {"{EXEC=a.pdf,ALWAYS,BOTH}", {"a.pdf"}},
        {"{EXEC=a.pdf,ALWAYS,VIEWER}", {}},
    };
    for (const auto& c : cases) {
        PrinterFixture fixture;
        fixture.context.execFlag = true;
        fixture.render({c.line});
        EXPECT_EQ(fixture.shell.opened, c.opened) << c.line;
    }
}

TEST(PrinterRenderer, BarcodeUsesBarWidthUnzoomedAndThePrintersTextHeight) {
    PrinterFixture fixture;
    fixture.context.barWidth = 2;
    fixture.render({"{XY=0,1000;S=20;BAR}1{NOBAR}"});
    const std::vector<DrawCall> lines = fixture.surface.callsOf(K::Line);
    ASSERT_FALSE(lines.empty());
    // The start marker's first narrow bar begins after the 33-twip gap times BARWIDTH, 400 twips high.
    EXPECT_EQ(Call(K::Line, "", lines.front().a, lines.front().b, lines.front().c, lines.front().d),
              Call(K::Line, "", 66, 1000, 66, 1400));
    // After the barcode the width is back to 1 and the pen's y is back at 1000.
    EXPECT_EQ(fixture.surface.width, 1);
    EXPECT_EQ(fixture.surface.y, 1000);
}

// PAG prints the page passed to beginPage, with a blank on each side.
TEST(PrinterRenderer, PageNumberIsThePageBegun) {
    PrinterFixture fixture;
    fixture.renderer.beginPage(4);
    fixture.render({"{PAG}"});
    EXPECT_EQ(fixture.surface.texts(), std::vector<std::string>{" 4 "});
}

} // namespace
} // namespace tyx::test
