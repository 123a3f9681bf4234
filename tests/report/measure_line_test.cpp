/*
 * Tests the two functions that move a RenderState without drawing anything. ApplyVerticalMotion
 * runs one command against linePosition, spacing and defaultSpacing. MeasureLine finds the
 * delimited groups in a report line, runs each command inside them, and counts find matches in a
 * FindState. Each parameter table pairs an input with the expected position, spacing or match
 * count, and PrintTo puts the row's name into failure output.
 */
#include "language/render_state.h"
#include "report/find_state.h"
#include "report/measure_line.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// One row per command: the linePosition and spacing expected after it runs once on the state
// below.
struct MotionCase {
    const char* name;
    const char* command;
    double linePosition; // starting from 1000 with spacing 300 and default spacing 200
    double spacing;
};

void PrintTo(const MotionCase& row, std::ostream* out) {
    *out << row.name;
}

class VerticalMotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(VerticalMotionTest, MovesAsTheExecutorsDo) {
    RenderState state;
    state.linePosition = 1000;
    state.spacing = 300;
    state.defaultSpacing = 200;
    ApplyVerticalMotion(GetParam().command, state);
    EXPECT_EQ(state.linePosition, GetParam().linePosition);
    EXPECT_EQ(state.spacing, GetParam().spacing);
}

// A new line moves down by the current spacing and then restores the default, so 1000 + 300 = 1300
// with spacing 200; a line up moves back by the same amount to 700. A new page jumps to 1000000
// and TOP sets 0. Command names match in any case, and SPACING reads the number only up to a
// second '='. A longer keyword, a trailing blank or an added '=value' makes the command
// unrecognised, and the state is left as it was.
const MotionCase kMotionCases[] = {
    {"NewLine", "\\N", 1300, 200},
    {"NewLineLowerCase", "\\n", 1300, 200},
    {"LineUp", "\\P", 700, 200},
    {"NewPage", "\\NP", 1000000, 300},
    {"Top", "TOP", 0, 300},
    {"TopOfPage", "topofpage", 0, 300},
    {"Spacing", "SPACING=450", 1000, 450},
    {"SpacingLowerCase", "spacing=45.5", 1000, 45.5},
    {"SpacingEndsAtSecondEquals", "SPACING=120=7", 1000, 120},
    {"LongerKeywordIsNoSpacing", "SPACINGX=5", 1000, 300},
    {"BareSpacingIsNoSpacing", "SPACING", 1000, 300},
    {"BlankAfterIsAnotherCommand", "\\N ", 1000, 300},
    {"KeywordNewLineIsNoNewLine", "\\N=2", 1000, 300},
    {"OtherCommand", "B=Y", 1000, 300},
};

INSTANTIATE_TEST_SUITE_P(Rows, VerticalMotionTest, testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines are fed in order to one state, so a SPACING on one line still applies on the next.
struct MeasureCase {
    const char* name;
    std::vector<std::string> lines;
    double linePosition; // from 0, spacing 200
};

void PrintTo(const MeasureCase& row, std::ostream* out) {
    *out << row.name;
}

class MeasureLineTest : public testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureLineTest, MovesThePosition) {
    RenderState state;
    FindState find;
    for (const auto& line : GetParam().lines)
        MeasureLine(line, {}, state, find);
    EXPECT_EQ(state.linePosition, GetParam().linePosition);
}

// With spacing 400, the first new line moves 400 and resets the spacing to 200, and the next one
// adds 200, giving 600. Within one group, ';' separates commands: two new lines and one line up
// give 200 + 200 - 200 = 200. When a group closes on the next line, the blank added to the open
// line ends up behind the command, so "\N " moves nothing.
const MeasureCase kMeasureCases[] = {
    {"PlainText", {"Just text"}, 0},
    {"NewLineAtEnd", {"Name{50}Value{\\N}"}, 200},
    {"SpacingForOneNewLine", {"{SPACING=400}Total{\\N}", "x{\\N}"}, 600},
    {"SeveralInOneGroup", {"{\\N;\\N;\\P}"}, 200},
    {"LowerCaseCommands", {"{spacing=400}x{\\n}", "{\\n}"}, 600},
    {"WordsOutsideGroupsMoveNothing", {"TOP \\N SPACING=5"}, 0},
    {"NewPage", {"{\\NP}"}, 1000000},
    {"TopAfterLines", {"{\\N}", "{\\N}{TOP}"}, 0},
    // The blank appended to the first line stays in the group, behind the ";".
    {"GroupOpenAtLineEndClosesOnTheNext", {"Price {\\N;", "}"}, 200},
    {"BlankAppendedToAnOpenGroupSpoilsItsLastCommand", {"Price {\\N", "}"}, 0},
    {"DataAndEndLinesAreSkipped", {"[DATA]", "END_OF_FILE"}, 0},
    {"CloseDelimiterAloneClosesAnEmptyGroup", {"a}b"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, MeasureLineTest, testing::ValuesIn(kMeasureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With '[' and ']' as delimiters, only "[\N]" is a group and "{\N}" is plain text, so the position
// moves by 200 and not 400.
TEST(MeasureLineDelimiters, UsesTheReportsDelimiters) {
    RenderState state;
    FindState find;
    MeasureLine("[\\N]{\\N}", {'[', ']'}, state, find);
    EXPECT_EQ(state.linePosition, 200);
}

// The count is the FindState's matchCount after measuring one line, starting from zero.
struct FindCase {
    const char* name;
    const char* line;
    const char* text;
    bool matchCase;
    long long count;
};

void PrintTo(const FindCase& row, std::ostream* out) {
    *out << row.name;
}

class MeasureFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(MeasureFindTest, CountsMatchingLines) {
    RenderState state;
    FindState find{GetParam().text, GetParam().matchCase, 0};
    MeasureLine(GetParam().line, {}, state, find);
    EXPECT_EQ(find.matchCount, GetParam().count);
}

// Each line counts at most once, even when the text occurs twice. Text inside command groups is
// searched as well. An empty search text and the END_OF_FILE line never count. The line loses its
// surrounding blanks before the search, so "a  " is not found in "  a  ".
const FindCase kFindCases[] = {
    {"IgnoringCase", "Grand TOTAL{\\N}", "total", false, 1},
    {"MatchingCase", "Grand TOTAL{\\N}", "total", true, 0},
    {"MatchingCaseExact", "Grand total", "total", true, 1},
    {"InsideACommand", "{F=arial}x", "ARIAL", false, 1},
    {"OncePerLine", "total total", "total", false, 1},
    {"EmptyTextNeverMatches", "anything", "", false, 0},
    {"EndLineNotSearched", "END_OF_FILE", "END", false, 0},
    {"SurroundingBlanksAreTrimmed", "  a  ", "a  ", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, MeasureFindTest, testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tyx
