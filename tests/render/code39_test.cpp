/*
 * Tests the Code 39 table and how the renderer draws a barcode run on a recording surface.
 * Patterns are strings of element codes: '3' is a narrow bar, '4' a wide bar, '1' a narrow space
 * and '2' a wide space. ExpectedBars turns patterns into bar edges and DrawnBars reads the same
 * edges back from the recorded calls, so each case compares bar positions rather than raw calls.
 */
#include "language/render_state.h"
#include "render/code39.h"
#include "render_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace tyx::test {
namespace {

// A bar as drawn: from its left to its right edge in twips.
struct Bar {
    double left;
    double right;
    bool operator==(const Bar&) const = default;
};

void PrintTo(const Bar& bar, std::ostream* out) {
    *out << '[' << bar.left << ',' << bar.right << ']';
}

// The bars a sequence of patterns should give from left, each element times unit, each character
// preceded by the gap.
std::vector<Bar> ExpectedBars(const std::vector<std::string>& patterns, double left, double unit) {
    std::vector<Bar> bars;
    double x = left;
    for (const std::string& pattern : patterns) {
        // Before each character comes a gap of 33 units; spaces only move x forward. At unit 1,
        // for example, the first marker's first bar spans 33 to 43.
        x += 33 * unit;
        for (const char element : pattern) {
            // In units, a narrow bar is 10, a wide bar 30, a narrow space 16 and a wide space 36.
            const double length = (element == '3'   ? 10
                                   : element == '4' ? 30
                                   : element == '1' ? 16
                                                    : 36) *
                                  unit;
            if (element == '3' || element == '4')
                bars.push_back({x, x + length});
            x += length;
        }
    }
    return bars;
}

// The bars recorded: a run of one-twip lines is one narrow bar, a filled box one wide bar.
std::vector<Bar> DrawnBars(const RecordingSurface& surface) {
    std::vector<Bar> bars;
    bool lastWasLine = false;
    for (const DrawCall& call : surface.calls) {
        if (call.kind == DrawCall::Kind::FilledBox) {
            bars.push_back({call.a, call.c});
            lastWasLine = false;
        } else if (call.kind == DrawCall::Kind::Line) {
            // Narrow bars arrive as adjacent one-twip lines, so a line one twip right of the last
            // bar's right edge extends that bar, and a filled box ends the run. A 10-unit narrow
            // bar therefore appears as 11 lines, from left to left+10.
            if (lastWasLine && call.a == bars.back().right + 1)
                bars.back().right = call.a;
            else
                bars.push_back({call.a, call.a});
            lastWasLine = true;
        }
    }
    return bars;
}

// This is what Code39Pattern gives for '#', and it is expected at both ends of every barcode; it
// has ten elements, where each symbol has nine.
const std::string kMarker = "3231414131";

TEST(Code39Table, PatternsFollowTheStandard) {
    // Lower case maps to capitals, and a character outside the table, such as '?' or a non-ASCII
    // byte, has an empty pattern.
    EXPECT_EQ(Code39Pattern('1'), "413231314");
    EXPECT_EQ(Code39Pattern('A'), "413132314");
    EXPECT_EQ(Code39Pattern('a'), "413132314");
    EXPECT_EQ(Code39Pattern('*'), "323141413");
    EXPECT_EQ(Code39Pattern('#'), kMarker);
    EXPECT_EQ(Code39Pattern('?'), "");
    EXPECT_EQ(Code39Pattern('\xe9'), "");

    // Every symbol: bar and space alternate over nine elements, three of them wide, all different.
    const std::string symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
    std::set<std::string_view> seen;
    for (const char c : symbols) {
        const std::string_view pattern = Code39Pattern(c);
        ASSERT_EQ(pattern.size(), 9u) << c;
        int wide = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const bool bar = pattern[i] == '3' || pattern[i] == '4';
            EXPECT_EQ(bar, i % 2 == 0) << c;
            wide += pattern[i] == '4' || pattern[i] == '2';
        }
        EXPECT_EQ(wide, 3) << c;
        seen.insert(pattern);
    }
    EXPECT_EQ(seen.size(), symbols.size());
}

TEST(Code39Table, BarWidthMultiplier) {
    // Only bar widths 1, 2 and 3 pass through unchanged; zero, larger, negative and fractional
    // widths all give 0.
    for (const auto& [barWidth, multiplier] :
         {std::pair{1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}, {0.0, 0.0}, {4.0, 0.0}, {-1.0, 0.0}, {1.5, 0.0}})
        EXPECT_EQ(BarWidthMultiplier(barWidth), multiplier) << barWidth;
}

TEST(Barcodes, BarsFollowThePatternsOfTheCode) {
    const struct {
        const char* name;
        std::string line;
        double barWidth;
        double zoom;
        std::vector<std::string> patterns;
        double unit;
    } cases[] = {
        {"OneDigit", "{BAR}1", 1, 1, {kMarker, "413231314", kMarker}, 1},
        {"FiveDigits",
         "{BAR}12345{NOBAR}",
         1,
         1,
         {kMarker, "413231314", "314231314", "414231313", "313241314", "413241313", kMarker},
         1},
        {"LowerCaseAsCapitals",
         "{BAR} abc ",
         1,
         1,
         {kMarker, "413132314", "314132314", "414132313", kMarker},
         1},
        {"UnknownCharactersAreSkipped", "{BAR}A?A", 1, 1, {kMarker, "413132314", "413132314", kMarker}, 1},
        {"BarWidthTwo", "{BAR}1", 2, 1, {kMarker, "413231314", kMarker}, 2},
        {"Zoomed", "{BAR}1", 3, 2, {kMarker, "413231314", kMarker}, 6},
    };
    // The unit is bar width times zoom, 3 × 2 = 6 in the zoomed case. Unknown characters and the
    // spaces around "abc" add no character, {NOBAR} ends the run, and no text is drawn for the
    // encoded characters.
    for (const auto& c : cases) {
        RenderFixture fixture;
        fixture.context.barWidth = c.barWidth;
        fixture.context.zoom = c.zoom;
        fixture.render({c.line});
        EXPECT_EQ(DrawnBars(fixture.surface), ExpectedBars(c.patterns, 0, c.unit)) << c.name;
        EXPECT_TRUE(fixture.surface.callsOf(DrawCall::Kind::Text).empty()) << c.name;
    }
}

TEST(Barcodes, NarrowBarIsElevenLinesOneLineHighAtWidthOne) {
    RenderFixture fixture;
    // From x 1000, after the 33-unit gap, the first narrow bar fills 1033 to 1043 with eleven
    // lines. The marker, '1' and the marker each have three narrow bars, so there are 99 lines in
    // all.
    fixture.render({"{W=3;XY=0,500;S=12;1000;BAR}1"});

    const auto lines = fixture.surface.callsOf(DrawCall::Kind::Line);
    ASSERT_EQ(lines.size(), 11u * (3 + 3 + 3)); // three narrow bars in each character
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(lines[i].a, 1033 + i);
        EXPECT_EQ(lines[i].c, 1033 + i);
    }
    // Every call spans the 240 twips of a 12-point line starting at y 500 and is drawn one twip
    // wide, while the surface's width stays at the 3 that W set.
    for (const DrawCall& call : fixture.surface.calls) {
        EXPECT_EQ(call.b, 500);
        EXPECT_EQ(call.d, 500 + 240); // one line of 12 points
        EXPECT_EQ(call.width, 1);
    }
    EXPECT_EQ(fixture.surface.width, 3);
    EXPECT_EQ(fixture.surface.y, 500);
}

TEST(Barcodes, BarWidthZeroCollapsesEverythingOntoTheLeftEdge) {
    RenderFixture fixture;
    // With multiplier 0 every length is zero, so every call lies at x 700, and each of the nine
    // narrow bars shrinks to a single line.
    fixture.context.barWidth = 0;
    fixture.render({"{700;BAR}1"});
    ASSERT_FALSE(fixture.surface.calls.empty());
    for (const DrawCall& call : fixture.surface.calls) {
        EXPECT_EQ(call.a, 700);
        EXPECT_EQ(call.c, 700);
    }
    EXPECT_EQ(fixture.surface.callsOf(DrawCall::Kind::Line).size(), 9u);
}

TEST(Barcodes, TextAfterABarcodeStartsAtItsLeftEdge) {
    RenderFixture fixture;
    // The text comes after {NOBAR} but starts at 40, the barcode's left edge, while the first bar
    // starts after the 33-unit gap.
    fixture.render({"{BAR;40}123{NOBAR}Text"});
    const auto texts = fixture.surface.callsOf(DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].a, 40);
    EXPECT_EQ(DrawnBars(fixture.surface).front().left, 40 + 33);
}

TEST(Barcodes, EmptyRunsDrawNothing) {
    RenderFixture fixture;
    // A run holding only spaces draws nothing, not even its markers.
    fixture.render({"{BAR}{A=R}   {NOBAR}"});
    EXPECT_TRUE(fixture.surface.calls.empty());
}

} // namespace
} // namespace tyx::test
