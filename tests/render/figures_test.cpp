/*
 * Checks the figure commands of the screen renderer: lines, boxes, circles and pictures. Each row
 * runs its commands through executeCommand one by one, then compares the recording surface's
 * calls, copied into Figure values, and the pen position left afterwards. Positions are twips
 * multiplied by the context zoom. Two tests at the end render whole lines: one shows that text
 * after a bullet starts past its right edge, the other that figures use the colour and width set
 * earlier in the group.
 */
#include "language/render_state.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace tyx::test {
namespace {

// Copies the fields of a DrawCall that matter here, so a whole list of calls compares with the
// defaulted ==.
struct Figure {
    DrawCall::Kind kind;
    std::string text;
    double a, b, c, d;
    DrawStyle style;
    bool operator==(const Figure&) const = default;
};

// Prints the kind as its integer and adds "dotted" only for the dot style, which keeps failure
// messages short.
void PrintTo(const Figure& f, std::ostream* out) {
    *out << static_cast<int>(f.kind) << " '" << f.text << "' " << f.a << ',' << f.b << ',' << f.c << ','
         << f.d << (f.style == DrawStyle::Dot ? " dotted" : "");
}

// Commands of one group, executed one by one so that the pen can be seen afterwards.
struct FigureCase {
    const char* name;
    std::vector<std::string> commands;
    // Multiplies every position: BOXF=100,200,300,400 at zoom 2 draws at 200,400.
    double zoom;
    std::vector<Figure> expected;
    double penX; // where the pen is after the line
    double penY;
};

void PrintTo(const FigureCase& row, std::ostream* out) {
    *out << row.name;
}

class Figures : public testing::TestWithParam<FigureCase> {};

TEST_P(Figures, AreDrawnInSurfaceTwips) {
    RenderFixture fixture;
    fixture.context.zoom = GetParam().zoom;
    // The surface lists these files as present. packed.png exists only under the unpacked
    // directory set by the fixture, so the renderer must draw it from that full path.
    fixture.surface.pictures = {"logo.png", "/tmp/tyx-pictures/packed.png"};
    for (const std::string& command : GetParam().commands)
        fixture.renderer.executeCommand(command);

    std::vector<Figure> drawn;
    for (const DrawCall& call : fixture.surface.calls)
        drawn.push_back({call.kind, call.text, call.a, call.b, call.c, call.d, call.style});
    EXPECT_EQ(drawn, GetParam().expected);
    EXPECT_EQ(fixture.surface.x, GetParam().penX);
    EXPECT_EQ(fixture.surface.y, GetParam().penY);
    // The style is solid again after every row, so a dotted argument affects only its own figure.
    EXPECT_EQ(fixture.surface.style, DrawStyle::Solid);
    EXPECT_TRUE(fixture.dialogs.shown.empty());
}

using K = DrawCall::Kind;
constexpr DrawStyle kSolid = DrawStyle::Solid;
constexpr DrawStyle kDot = DrawStyle::Dot;

// LINE runs from its first x to its second at the pen's y, and leaves the pen at the end: 100 to
// 300 at y 500. XYLINE at zoom 2 doubles every number and leaves the pen at the zoomed XY 14,18.
// BOX takes width and height, so 100+300=400 and 200+400=600. CIRCLE's third number is the radius,
// with d left 0. For pictures, zero x and y take the pen, e.g. 100,120 at zoom 2, and size 10
// becomes 20.
INSTANTIATE_TEST_SUITE_P(
    Commands, Figures,
    testing::Values(
        FigureCase{"LineAtThePenEndsThere",
                   {"XY=0,500", "LINE=100,300"},
                   1,
                   {{K::Line, "", 100, 500, 300, 500, kSolid}},
                   300,
                   500},
        FigureCase{"DottedLine", {"LINE=100,300,1"}, 2, {{K::Line, "", 200, 0, 600, 0, kDot}}, 600, 0},
        FigureCase{"XYLineRestoresThePen",
                   {"XY=7,9", "XYLINE=0,1000,5000,1000"},
                   2,
                   {{K::Line, "", 0, 2000, 10000, 2000, kSolid}},
                   14,
                   18},
        FigureCase{"DottedBox", {"BOX=100,200,300,400,1"}, 1, {{K::Box, "", 100, 200, 400, 600, kDot}}, 0, 0},
        FigureCase{"FilledBoxZoomed",
                   {"BOXF=100,200,300,400"},
                   2,
                   {{K::FilledBox, "", 200, 400, 800, 1200, kSolid}},
                   0,
                   0},
        FigureCase{
            "CircleGiven", {"CIRCLE=500,600,100"}, 2, {{K::Circle, "", 1000, 1200, 200, 0, kSolid}}, 1000, 0},
        // A bullet: "a" is 200 twips high; the centre lies a third of it right of TabX and half of it down.
        FigureCase{"CircleDefaultsMakeABullet",
                   {"XY=0,50", "300", "CIRCLE=0,0,0"},
                   1,
                   {{K::Circle, "", 300 + 200.0 / 3, 150, 200.0 / 3, 0, kSolid}},
                   300 + 200.0 / 3,
                   50},
        FigureCase{"Picture",
                   {"PIC=logo.png,100,200,300,400"},
                   2,
                   {{K::Picture, "logo.png", 200, 400, 600, 800, kSolid}},
                   0,
                   0},
        FigureCase{"PictureAtThePen",
                   {"XY=50,60", "PIC=logo.png,0,0,10,10"},
                   2,
                   {{K::Picture, "logo.png", 100, 120, 20, 20, kSolid}},
                   100,
                   120},
        FigureCase{"PictureFromPackedReport",
                   {"PIC=packed.png,1,2,3,4"},
                   1,
                   {{K::Picture, "/tmp/tyx-pictures/packed.png", 1, 2, 3, 4, kSolid}},
                   0,
                   0}),
    [](const testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

// The bullet's centre lies at 300+200/3 with radius 200/3, so its right edge is 300+400/3, where
// the text run begins.
TEST(FigureSettings, TextAfterABulletFollowsIt) {
    RenderFixture fixture;
    fixture.render({"{300;CIRCLE=0,0,0}Item"});
    const auto texts = fixture.surface.callsOf(DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].a, 300 + 400.0 / 3);
}

TEST(FigureSettings, FiguresUseTheCurrentColourAndWidth) {
    RenderFixture fixture;
    // C=9 gives pure blue (0,0,255) and W=3 gives width 3 for both figures.
    fixture.render({"{C=9;W=3;XYLINE=1,2,3,4;BOXF=1,1,1,1}"});
    for (const DrawCall& call : fixture.surface.calls) {
        EXPECT_EQ(call.color, (Color{0, 0, 255}));
        EXPECT_EQ(call.width, 3);
    }
    // C and W draw nothing themselves; only XYLINE and BOXF record calls.
    EXPECT_EQ(fixture.surface.calls.size(), 2u);
}

} // namespace
} // namespace tyx::test
