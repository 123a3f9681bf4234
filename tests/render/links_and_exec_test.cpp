/*
 * Tests link areas and EXEC on the screen renderer. LINK leaves a pending link. The next text run,
 * even an empty one between groups, turns it into a LinkArea holding the run's rectangle and the
 * target. NOLINK and ENDLINK drop it. A picture given a target links its own rectangle. A page
 * keeps at most a hundred areas, and beginPage clears them. The EXEC tests check that the shell
 * opens a target only with the exec flag, once per target unless ALWAYS is given, and for the
 * screen only with no mode or BOTH.
 */
#include "language/render_state.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace tyx::test {
namespace {

TEST(Links, NextTextRunBecomesTheLinkArea) {
    // Areas are x, y, width and height at 100 twips a byte and 200 a line. "Here" is 400 wide. The
    // TRIM row centres "TRIM" (400 wide) on 1000, giving x 800 at y 100, with the trailing blanks
    // trimmed away.
    const struct {
        const char* line;
        std::vector<LinkArea> areas;
    } cases[] = {
        {"{LINK=x;B=Y}Here", {{{0, 0, 400, 200}, "x"}}},
        // The empty run between the two groups takes the link.
        {"{LINK=x}{B=Y}Here", {{{0, 0, 0, 200}, "x"}}},
        {"{LINK=page.tyx?x=1;500}Go", {{{500, 0, 200, 200}, "page.tyx?x=1"}}},
        {"{LINK=x;NOLINK}Here", {}},
        {"{LINK=x;ENDLINK}Here", {}},
        {"{LINK=a;200}One{LINK=b}Two", {{{200, 0, 300, 200}, "a"}, {{500, 0, 300, 200}, "b"}}},
        {"{XY=0,100;A=C;1000;LINK=mid}TRIM  ", {{{800, 100, 400, 200}, "mid"}}},
    };
    for (const auto& [line, areas] : cases) {
        RenderFixture fixture;
        fixture.render({line});
        EXPECT_EQ(fixture.renderer.linkAreas(), areas) << line;
        // Making an area clears the pending link, so it never spills into a later run.
        EXPECT_FALSE(fixture.state.pendingLink) << line;
        EXPECT_TRUE(fixture.dialogs.shown.empty()) << line;
    }
}

// The picture's rectangle is zoomed (100,200,300,400 becomes 200,400,600,800) and is linked even
// though the file is missing.
TEST(Links, LinkedPictureAreaIsThePictureRectangle) {
    RenderFixture fixture;
    fixture.context.zoom = 2;
    fixture.render({"{PIC=missing.png,100,200,300,400,next.tyx}"});
    EXPECT_EQ(fixture.renderer.linkAreas(), (std::vector<LinkArea>{{{200, 400, 600, 800}, "next.tyx"}}));
    EXPECT_EQ(fixture.state.linkCount, 1);
    EXPECT_FALSE(fixture.state.pendingLink);
}

TEST(Links, PageResetRemovesTheAreasAndOnlyAHundredAreMade) {
    RenderFixture fixture;
    // Each render makes one link, 101 in all; only the first hundred are kept, the last being
    // t100.
    for (int i = 1; i <= 101; ++i)
        fixture.render({"{LINK=t" + std::to_string(i) + "}x"});
    const auto areas = fixture.renderer.linkAreas();
    ASSERT_EQ(areas.size(), 100u);
    EXPECT_EQ(areas.back().target, "t100");

    fixture.renderer.beginPage(2);
    EXPECT_TRUE(fixture.renderer.linkAreas().empty());
}

TEST(Exec, RunsOnlyWithTheExecFlagAndOnceUnlessAlways) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool execFlag;
        std::vector<std::string> opened;
        bool seen;
    } cases[] = {
        {"OnceRunsOnce", {"{EXEC=report.pdf}", "{EXECUTE=report.pdf,once}"}, true, {"report.pdf"}, true},
        {"AlwaysRunsEachTime",
         {"{EXEC=a.pdf,ALWAYS}", "{EXEC=a.pdf,always}"},
         true,
         {"a.pdf", "a.pdf"},
         true},
        {"NothingWithoutTheFlag", {"{EXEC=a.pdf,ALWAYS,BOTH}"}, false, {}, false},
        {"PrintOnlyIsNotForTheScreen", {"{EXEC=a.pdf,ALWAYS,PRINT}"}, true, {}, true},
        {"BothIncludesTheScreen", {"{EXEC=a.pdf,,both}"}, true, {"a.pdf"}, true},
        {"OtherWhenDoesNothing", {"{EXEC=a.pdf,sometimes}"}, true, {}, true},
        {"TargetEndsAtTheSecondEquals", {"{EXEC=run.sh?x=1}"}, true, {"run.sh?x"}, true},
    };
    for (const auto& c : cases) {
        RenderFixture fixture;
        fixture.context.execFlag = c.execFlag;
        fixture.render(c.lines);
        EXPECT_EQ(fixture.shell.opened, c.opened) << c.name;
        EXPECT_EQ(fixture.context.execSeen, c.seen) << c.name;
        EXPECT_TRUE(fixture.dialogs.shown.empty()) << c.name;
    }
}

TEST(Exec, TakesThePendingLinkTarget) {
    RenderFixture fixture;
    fixture.context.execFlag = true;
    fixture.render({"{LINK=a.tyx;EXEC=b.exe}Text"});
    EXPECT_EQ(fixture.renderer.linkAreas(), (std::vector<LinkArea>{{{0, 0, 400, 200}, "b.exe"}}));
    EXPECT_EQ(fixture.shell.opened, std::vector<std::string>{"b.exe"});
}

TEST(Exec, ExecutedListHoldsTwoHundredFiftyTargets) {
    ExecutedList list;
    // Adding 251 targets keeps the first 250 only; clear then forgets them all.
    for (int i = 1; i <= 251; ++i)
        list.add("t" + std::to_string(i));
    EXPECT_TRUE(list.contains("t250"));
    EXPECT_FALSE(list.contains("t251"));
    list.clear();
    EXPECT_FALSE(list.contains("t1"));
}

} // namespace
} // namespace tyx::test
