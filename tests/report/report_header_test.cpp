/*
 * Tests ReadReportHeader, which reads the KEY=value lines of a report preamble into a
 * ReportHeader. The page length, width and maxY come from PAPERSIZE, PAGELENGTH, PAGEWIDTH,
 * ORIENTATION and MAXY. Other keys set margins, delimiters, permissions and print settings, each
 * with its own default and value rules. An unknown paper size is reported through the
 * ProblemReporter, whose dialogs the tests inspect.
 */
#include "common/language.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "report/report_header.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

struct PageCase {
    const char* name;
    std::vector<std::string> preamble;
    double length;
    double width;
    double maxY;
};

void PrintTo(const PageCase& row, std::ostream* out) {
    *out << row.name;
}

class HeaderPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(HeaderPageTest, GivesThePageOfTheReport) {
    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    ProblemReporter problems(dialogs);
    const ReportHeader header = ReadReportHeader(folder.write("report$", GetParam().preamble), problems);
    EXPECT_EQ(header.pageLength, GetParam().length);
    EXPECT_EQ(header.pageWidth, GetParam().width);
    EXPECT_EQ(header.maxY, GetParam().maxY);
}

// When MAXY is missing or 0, it is the page length minus 500: 16840 - 500 = 16340 for A4, and
// 11907 - 500 = 11407 once ORIENTATION=2 swaps length and width. PAPERSIZE overrides PAGELENGTH
// whichever comes first. A length without a width leaves the width at 0, and a zero length falls
// back to A4 and ignores PAGEWIDTH. A blank before '=' makes the key unrecognised.
const PageCase kPageCases[] = {
    {"NothingGivenIsA4", {}, 16840, 11907, 16340},
    {"A4", {"PAPERSIZE=A4"}, 16840, 11907, 16340},
    {"A4LandscapeExchanges", {"PAPERSIZE=a4", "ORIENTATION=2"}, 11907, 16840, 11407},
    {"LetterWinsOverPageLength", {"PAGELENGTH=10000", "PAPERSIZE=LETTER"}, 15840, 12240, 15340},
    {"Legal", {"PAPERSIZE=legal"}, 20160, 12240, 19660},
    {"Executive", {"PAPERSIZE=EXECUTIVE"}, 15120, 10440, 14620},
    {"B5", {"PAPERSIZE=B5"}, 14572, 10320, 14072},
    {"Envelope10", {"PAPERSIZE=ENVELOPE10"}, 13680, 5933, 13180},
    {"EnvelopeDl", {"PAPERSIZE=ENVELOPEDL"}, 12474, 6237, 11974},
    {"OwnLengthAndWidth", {"PAGELENGTH=10000", "PAGEWIDTH=8000"}, 10000, 8000, 9500},
    {"OwnLengthWithoutWidth", {"PAGELENGTH=10000"}, 10000, 0, 9500},
    {"ZeroLengthIsA4", {"PAGELENGTH=0", "PAGEWIDTH=5000"}, 16840, 11907, 16340},
    {"OwnSizeLandscape", {"PAGELENGTH=10000", "PAGEWIDTH=8000", "ORIENTATION=2"}, 8000, 10000, 7500},
    {"MaxYGiven", {"MAXY=12000"}, 16840, 11907, 12000},
    {"MaxYZeroIsDerived", {"MAXY=0", "ORIENTATION=2"}, 11907, 16840, 11407},
    {"KeyWithBlankBeforeEqualsIgnored", {"PAPERSIZE =LETTER"}, 16840, 11907, 16340},
};

INSTANTIATE_TEST_SUITE_P(Rows, HeaderPageTest, testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialogs are kept in the fixture so that a test can check which problems were shown.
class ReportHeaderTest : public testing::Test {
protected:
    ReportHeader read(const std::vector<std::string>& preamble) {
        return ReadReportHeader(folder.write("report$", preamble), problems);
    }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    ProblemReporter problems{dialogs};
};

// An empty preamble gives braces as delimiters, no margins, orientation 1, every permission
// allowed, bar width 1, spacing 200 and no dialog.
TEST_F(ReportHeaderTest, DefaultsOfAnEmptyPreamble) {
    const ReportHeader header = read({"[HEADER]"});
    EXPECT_EQ(header.openDelimiter, "{");
    EXPECT_EQ(header.closeDelimiter, "}");
    EXPECT_EQ(header.leftMargin, 0);
    EXPECT_EQ(header.topMargin, 0);
    EXPECT_EQ(header.reportTitle, "");
    EXPECT_EQ(header.orientation, 1);
    EXPECT_TRUE(header.saveAllowed && header.sendAllowed && header.printAllowed && header.exportAllowed);
    EXPECT_EQ(header.common, "");
    EXPECT_EQ(header.barWidth, 1);
    EXPECT_EQ(header.spacing, 200);
    EXPECT_FALSE(header.deleteAfter);
    EXPECT_EQ(header.printer, "");
    EXPECT_EQ(header.copies, 0);
    EXPECT_EQ(header.sendTo, "");
    EXPECT_TRUE(dialogs.shown.empty());
}

// Keys are matched in any case, and a blank at the start of a value is ignored, as in "TM= 360". A
// lower-case "y" still sets DELETE_AFTER. delimiters() takes the first character of OPEN and
// CLOSE.
TEST_F(ReportHeaderTest, ValuesAsWritten) {
    const ReportHeader header = read({"open=[", "CLOSE=]", "LM=720", "TM= 360", "REPORT_TITLE=Monthly sales",
                                      "ORIENTATION=2", "SAVE_ALLOWED=N", "SEND_ALLOWED=y", "PRINT_ALLOWED=Y",
                                      "EXPORT_ALLOWED=no", "COMMON=[F=arial]", "BARWIDTH=3", "SPACING=240",
                                      "DELETE_AFTER=y", "PRINTER=Office", "COPIES=2", "SEND_TO=10.0.0.7"});
    EXPECT_EQ(header.openDelimiter, "[");
    EXPECT_EQ(header.closeDelimiter, "]");
    EXPECT_EQ(header.delimiters().open, '[');
    EXPECT_EQ(header.delimiters().close, ']');
    EXPECT_EQ(header.leftMargin, 720);
    EXPECT_EQ(header.topMargin, 360);
    EXPECT_EQ(header.reportTitle, "Monthly sales");
    EXPECT_EQ(header.orientation, 2);
    EXPECT_FALSE(header.saveAllowed);
    EXPECT_FALSE(header.sendAllowed); // only "Y" allows
    EXPECT_TRUE(header.printAllowed);
    EXPECT_FALSE(header.exportAllowed);
    EXPECT_EQ(header.common, "[F=arial]");
    EXPECT_EQ(header.barWidth, 3);
    EXPECT_EQ(header.spacing, 240);
    EXPECT_TRUE(header.deleteAfter);
    EXPECT_EQ(header.printer, "Office");
    EXPECT_EQ(header.copies, 2);
    EXPECT_EQ(header.sendTo, "10.0.0.7");
}

// Only widths above three, or an empty value, become 1; zero and negative widths are kept as
// written.
TEST_F(ReportHeaderTest, BarWidthAboveThreeIsOneOthersKept) {
    EXPECT_EQ(read({"BARWIDTH=5"}).barWidth, 1);
    EXPECT_EQ(read({"BARWIDTH="}).barWidth, 1);
    EXPECT_EQ(read({"BARWIDTH=2"}).barWidth, 2);
    EXPECT_EQ(read({"BARWIDTH=0"}).barWidth, 0);
    EXPECT_EQ(read({"BARWIDTH=-1"}).barWidth, -1);
}

// Only an empty value falls back to 200, so an explicit 0 is kept.
TEST_F(ReportHeaderTest, EmptySpacingIsTwoHundredZeroIsKept) {
    EXPECT_EQ(read({"SPACING="}).spacing, 200);
    EXPECT_EQ(read({"SPACING=0"}).spacing, 0);
}

// The two language texts are set so that the dialog can be checked: it joins them with a blank
// line and asks as a question. Since the paper size is unknown, PAGELENGTH and PAGEWIDTH give the
// page.
TEST_F(ReportHeaderTest, UnknownPaperSizeIsReportedAndPageLengthUsed) {
    ProcessLanguage().set(144, "Unknown PAPERSIZE");
    ProcessLanguage().set(208, "Stop?");
    const ReportHeader header = read({"PAPERSIZE=A5", "PAGELENGTH=9000", "PAGEWIDTH=7000"});
    EXPECT_EQ(header.pageLength, 9000);
    EXPECT_EQ(header.pageWidth, 7000);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Unknown PAPERSIZE\n\nStop?");
    EXPECT_TRUE(dialogs.shown[0].question);
}

// When problems are disabled, nothing is shown, and with no PAGELENGTH the page stays A4.
TEST_F(ReportHeaderTest, UnknownPaperSizeIsSilentWhenProblemsAreOff) {
    problems.setEnabled(false);
    EXPECT_EQ(read({"PAPERSIZE=A5"}).pageLength, 16840);
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace tyx
