/*
 * Checks how the screen renderer reports command groups it cannot accept. Each row renders one
 * line on a fresh fixture. It compares the question dialogs raised, with their closing question
 * cut off, against texts built from message numbers and the upper-cased group. Failure boxes must
 * stay empty. The tests that follow check four more things: rejected values leave the defaults in
 * force, a yes answer silences later questions, figure failures still raise a warning box while
 * problems are silenced, and a missing picture raises nothing at all.
 */
#include "language/render_state.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace tyx::test {
namespace {

// One row: the gtest name, a single report line, and the problem texts expected in order.
struct ProblemCase {
    const char* name;
    std::string line;
    std::vector<std::string> problems; // without Msg::WantToStopShowingReport
};

// Prints only the row name, so a failing case is named in the output instead of its fields being
// dumped.
void PrintTo(const ProblemCase& row, std::ostream* out) {
    *out << row.name;
}

class CommandProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(CommandProblems, AreReportedWithTheirMessages) {
    // A fresh fixture per row keeps any silencing or style from one row out of the next.
    RenderFixture fixture;
    fixture.render({GetParam().line});
    EXPECT_EQ(fixture.problemTexts(), GetParam().problems);
    EXPECT_TRUE(fixture.failureTexts().empty());
}

// Texts come out upper-cased as typed, blanks included: "{Foo=1}" shows "FOO=1". A trailing blank
// alone gets the 199/200 pair, while blanks at both ends fall to 205/206. A remark with a value,
// and SND with E and T, raise nothing. After twenty commands in one group, BAD is dropped without
// a question. A missing variable has no second message.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandProblems,
    testing::Values(ProblemCase{"ZeroPosition", "{0}", {"<205> 0\n\n<206>"}},
                    ProblemCase{"NegativePosition", "{-5}", {"<205> -5\n\n<206>"}},
                    ProblemCase{"EmptyGroup", "{}", {"<205> \n\n<206>"}},
                    ProblemCase{"CloseDelimiterOutsideAGroup", "a}b", {"<205> \n\n<206>"}},
                    ProblemCase{"Remark", "{REM=totals by region}", {}},
                    ProblemCase{"RemarkWithoutValue", "{REM}", {"<205> REM\n\n<206>"}},
                    ProblemCase{"UnknownKeyword", "{Foo=1}", {"<205> FOO=1\n\n<206>"}},
                    ProblemCase{"UnknownBareCommand", "{nolinkx}", {"<205> NOLINKX\n\n<206>"}},
                    ProblemCase{"BlankBeforeClose", "{B=Y }", {"<199> B=Y \n\n<200>"}},
                    ProblemCase{"BlanksInsideBothDelimiters", "{ B=Y }", {"<205>  B=Y \n\n<206>"}},
                    ProblemCase{"BadAlignment", "{A=x}", {"<197> A=X\n\n<198>"}},
                    ProblemCase{"BadTrim", "{TR=maybe}", {"<197> TR=MAYBE\n\n<274>"}},
                    ProblemCase{"BadUnderline", "{U=2}", {"<201> U=2\n\n<202>"}},
                    ProblemCase{"BadItalic", "{I=yes}", {"<203> I=YES\n\n<204>"}},
                    ProblemCase{"BadStrikethrough", "{ST=2}", {"<205> ST=2\n\n<206>"}},
                    ProblemCase{"MissingVariable", "{$nope}", {"<209> $NOPE"}},
                    ProblemCase{"SoundAndExportMarksAreAccepted", "{SND=ding.wav;E;T}", {}},
                    ProblemCase{"TwentyFirstCommandIsDropped",
                                "{1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;BAD}",
                                {}}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

// The first line sets R, N and bold. The second gives invalid values for all three, and the
// expectations show each falls back to its default (L, trim on, not bold) rather than keeping the
// earlier setting.
TEST(CommandProblemsFallback, BadValuesTakeTheirDefaults) {
    RenderFixture fixture;
    fixture.render({"{A=R;TR=N;B=Y}", "{A=x;TR=x;B=x}"});
    EXPECT_EQ(fixture.state.alignment, 'L');
    EXPECT_TRUE(fixture.state.trim);
    EXPECT_FALSE(fixture.surface.font.bold);
}

// The scripted answer true to the first question means only X1 is asked about; X2 on the next line
// raises nothing.
TEST(CommandProblemsFallback, AnsweringYesSilencesLaterProblems) {
    RenderFixture fixture;
    fixture.dialogs.answers = {true};
    fixture.render({"{X1}", "{X2}"});
    EXPECT_EQ(fixture.problemTexts(), (std::vector<std::string>{"<205> X1\n\n<206>"}));
}

// A command that makes the surface fail, and the exact warning box: the command as typed, a full
// stop, then message 207.
struct FailureCase {
    const char* line;
    std::string box;
};

TEST(CommandFailures, ShowTheWarningBoxEvenWhenProblemsAreSilenced) {
    const FailureCase cases[] = {
        {"{C=16}", "C=16. <207>"},
        {"{c=-1,0,0}", "c=-1,0,0. <207>"},
        {"{S=0}", "S=0. <207>"},
        {"{F=}", "F=. <207>"},
        {"{BOX=1,2,3,4}", "BOX=1,2,3,4. <207>"},
        {"{CIRCLE=1,1,1}", "CIRCLE=1,1,1. <207>"},
        {"{LINE=1,2}", "LINE=1,2. <207>"},
    };
    for (const auto& [line, box] : cases) {
        RenderFixture fixture;
        // Problems are disabled, so any dialog recorded must be the failure box, which is not a
        // question.
        fixture.problems.setEnabled(false);
        fixture.surface.failFigures = true;
        // A known colour is set first so the test can show that a failing command leaves colour
        // and style as they were.
        fixture.surface.color = {1, 2, 3};
        fixture.render({line});
        EXPECT_EQ(fixture.failureTexts(), std::vector<std::string>{box}) << line;
        // The warning box carries message 0 as its title.
        EXPECT_EQ(fixture.dialogs.shown.at(0).title, "<0>");
        EXPECT_EQ(fixture.surface.color, (Color{1, 2, 3})) << line;
        EXPECT_EQ(fixture.surface.style, DrawStyle::Solid) << line;
    }
}

// A picture whose file the surface does not list draws nothing and shows no dialog.
TEST(CommandFailures, MissingPicturesAreSilent) {
    RenderFixture fixture;
    fixture.render({"{PIC=nowhere.png,1,1,1,1}"});
    EXPECT_TRUE(fixture.dialogs.shown.empty());
    EXPECT_TRUE(fixture.surface.calls.empty());
}

} // namespace
} // namespace tyx::test
