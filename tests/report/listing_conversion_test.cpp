/*
 * Tests ConvertListing, which turns a plain text listing into a report. The report has a preamble
 * of page settings computed from a ListingSettings, a header that uses bytes 1 and 2 as command
 * delimiters, and one data line per listing line. Text lines are wrapped in the commands that
 * Text() builds, while page breaks and print attributes written in the listing become bare
 * commands built by Cmd(). The fixture writes the listing to 'june.txt', converts it to 'out.tyx',
 * and returns either the whole report or only the lines after '[DATA]'.
 */
#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "report/listing_conversion.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// Fields in order: printer, conversion, orientation, page length, page width, font name, font
// size, and a margin, left empty here.
const ListingSettings kPortrait = {"lp0",   "LATIN1",          "PORTRAIT", "16840",
                                   "11907", "Liberation Mono", "10",       ""};

// Wraps a command in bytes 1 and 2, which the preamble declares as OPEN and CLOSE.
std::string Cmd(const std::string& command) {
    return "\x01" + command + "\x02";
}
std::string Text(const std::string& text) {
    return Cmd("50") + text + Cmd("\\N");
}

class ListingConversionTest : public testing::Test {
protected:
    void SetUp() override {
        ProcessLanguage().set(42, "<42>");
        ProcessLanguage().set(210, "<210>");
    }

    // The whole generated report for a listing of these bytes.
    std::string convert(const std::string& listing, const ListingSettings& settings = kPortrait) {
        source = folder.writeBytes("june.txt", listing);
        EXPECT_TRUE(ConvertListing(source, folder.file("out.tyx"), settings, dialogs));
        return ReadFileBytes(folder.file("out.tyx")).value_or("");
    }
    // The lines written after "[DATA]".
    std::vector<std::string> dataLines(const std::string& listing) {
        const std::string report = convert(listing);
        std::vector<std::string> lines;
        // Adding 8 skips '[DATA]' and its CR LF; any text after the last CR LF is not collected.
        auto at = report.find("[DATA]\r\n") + 8;
        for (auto end = report.find("\r\n", at); end != std::string::npos; end = report.find("\r\n", at)) {
            lines.push_back(report.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    std::string source;
};

TEST_F(ListingConversionTest, WritesThePreambleAndHeaderWithCodeOneAndTwoDelimiters) {
    const std::string report = convert("x\r\n");
    // ORIENTATION 1 is portrait. SPACING is 25 per point of font size, and MAXY is the page length
    // less two line spacings: 16840 - 500 = 16340.
    EXPECT_EQ(report, "CONVERSION=LATIN1\r\nORIENTATION=1\r\nREPORT_TITLE=" + source +
                          "\r\nPAGELENGTH=16840\r\nPAGEWIDTH=11907\r\nSPACING=250\r\nMAXY=16340\r\n"
                          "PRINTER=lp0\r\nOPEN=\x01\r\nCLOSE=\x02\r\n[HEADER]\r\n\x01Trim=N\x02\r\n"
                          "\x01"
                          "F=Liberation Mono;S=10\x02\r\n\x01\\N\x02\r\n[DATA]\r\n" +
                          Text("x") + "\r\n");
    EXPECT_TRUE(dialogs.shown.empty());
}

struct PageCase {
    const char* name;
    ListingSettings settings;
    const char* expected; // the lines from ORIENTATION to MAXY, or to TM with a margin
};

void PrintTo(const PageCase& row, std::ostream* out) {
    *out << row.name;
}

class ListingPageTest : public ListingConversionTest, public testing::WithParamInterface<PageCase> {};

TEST_P(ListingPageTest, ComputesSpacingAndMaxYFromTheFontSizeInsideTheMargins) {
    const std::string report = convert("x\n", GetParam().settings);
    const auto from = report.find("ORIENTATION=");
    const auto last = report.find("TM=") != std::string::npos ? report.find("TM=") : report.find("MAXY=");
    const auto to = report.find("\r\n", last);
    std::string lines = report.substr(from, to - from);
    // The title line holds the temporary source path, so it is cut out before comparing.
    lines.erase(lines.find("REPORT_TITLE="), lines.find("PAGELENGTH=") - lines.find("REPORT_TITLE="));
    EXPECT_EQ(lines, GetParam().expected);
    // A CONVERSION line comes first only when a conversion is set, and a PRINTER line appears only
    // when a printer is set.
    EXPECT_EQ(report.find("CONVERSION="), GetParam().settings.conversion.empty() ? std::string::npos : 0u);
    EXPECT_EQ(report.find("PRINTER=") == std::string::npos, GetParam().settings.printer.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ListingPageTest,
    testing::Values(PageCase{"PortraitTenPoints", kPortrait,
                             "ORIENTATION=1\r\nPAGELENGTH=16840\r\nPAGEWIDTH="
                             "11907\r\nSPACING=250\r\nMAXY=16340"},
                    PageCase{"LandscapeUsesTheWidth",
                             {"", "", " landscape ", "16840", "11907", "Courier", "8", ""},
                             "ORIENTATION=2\r\nPAGELENGTH=16840\r\nPAGEWIDTH="
                             "11907\r\nSPACING=200\r\nMAXY=11507"},
                    PageCase{"EmptyFontSizeIsTenPoints",
                             {"", "", "PORTRAIT", "15840", "12240", "Courier", "", ""},
                             "ORIENTATION=1\r\nPAGELENGTH=15840\r\nPAGEWIDTH="
                             "12240\r\nSPACING=250\r\nMAXY=15340"},
                    PageCase{"NonNumericFontSizeIsTenPoints",
                             {"", "", "PORTRAIT", "15840", "12240", "Courier", "big", ""},
                             "ORIENTATION=1\r\nPAGELENGTH=15840\r\nPAGEWIDTH="
                             "12240\r\nSPACING=250\r\nMAXY=15340"},
                    PageCase{"FractionalFontSize",
                             {"", "", "PORTRAIT", "16840", "11907", "Courier", "10.5", ""},
                             "ORIENTATION=1\r\nPAGELENGTH=16840\r\nPAGEWIDTH="
                             "11907\r\nSPACING=262.5\r\nMAXY=16315"},
                    PageCase{"EmptyPageLengthIsA4",
                             {"", "", "LANDSCAPE", "", "", "Courier", "10", ""},
                             "ORIENTATION=2\r\nPAGELENGTH=16840\r\nPAGEWIDTH="
                             "11907\r\nSPACING=250\r\nMAXY=11407"},
                    PageCase{"AMarginLeavesItOnEverySide",
                             {"", "", "PORTRAIT", "16840", "11907", "Courier", "10", "360"},
                             "ORIENTATION=1\r\nPAGELENGTH=16840\r\nPAGEWIDTH="
                             "11907\r\nSPACING=250\r\nMAXY=15870\r\nLM=360\r\nTM=360"}),
    [](const auto& info) { return std::string(info.param.name); });

// One listing and the data lines expected from it; name only labels the test.
struct LineCase {
    const char* name;
    std::string listing;
    std::vector<std::string> expected;
};

void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.name;
}

class ListingLineTest : public ListingConversionTest, public testing::WithParamInterface<LineCase> {};

// Lines are cut at 492 bytes, so 600 'x' give 492 and 108. A UTF-8 line is cut at 491 so that no
// two-byte character is split, while a listing that is not UTF-8 is cut at the full 492. Tabs
// advance to the next multiple of eight columns, counting a UTF-8 character as one column but
// counting bytes when the listing is not UTF-8. That is why the '\xff' line makes the first line's
// tab give six blanks.
TEST_P(ListingLineTest, WritesTheReportLinesOfTheListing) {
    EXPECT_EQ(dataLines(GetParam().listing), GetParam().expected);
}

// The escape byte that starts the bold and italic sequences in the EscapeSequences row.
const std::string kEsc = "\x1b";

// Joins the text the given number of times; zero or a negative count gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// A '.np' or '.\np' line in any case, with blanks around it, becomes a page command, as does a
// line of only a form feed and blanks. Text after '.NP', or a tab before it, keeps the line as
// text. Dot commands come out in upper case, and ESC followed by '<', 'F', '4' or '5' maps to bold
// and italic on and off. Lines end at CR LF, LF or a lone CR, and the last line needs no ending.
// Bytes 1 and 2 in text become blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListingLineTest,
    testing::Values(
        LineCase{"LowerCaseNpBetweenBlanksIsNewPage", "  .np  \n", {Cmd("\\NP")}},
        LineCase{"NpFollowedByTextIsText", ".NPX\n", {Text(".NPX")}},
        LineCase{"BackslashNp", ".\\np\n", {Cmd("\\NP")}}, LineCase{"FormFeedAlone", " \f \n", {Cmd("\\NP")}},
        LineCase{"DotCommands",
                 ".B=Y\n.b=n\n.I=Y\n.I=N\n.U=Y\n.u=n\n",
                 {Cmd("B=Y"), Cmd("B=N"), Cmd("I=Y"), Cmd("I=N"), Cmd("U=Y"), Cmd("U=N")}},
        LineCase{"EscapeSequences",
                 kEsc + "<\n" + kEsc + "F\n" + kEsc + "4\n" + kEsc + "5\n",
                 {Cmd("B=Y"), Cmd("B=N"), Cmd("I=Y"), Cmd("I=N")}},
        LineCase{"TextKeepsCaseBlanksAndBraces", "  Total {sum}: 12  \n", {Text("  Total {sum}: 12  ")}},
        LineCase{"EmptyLineIsAnEmptyTextLine", "a\n\nb\n", {Text("a"), Text(""), Text("b")}},
        LineCase{"WindowsAndUnixLineEnds", "a\r\nb\nc\rd", {Text("a"), Text("b"), Text("c"), Text("d")}},
        LineCase{"FormFeedInsideALineSplitsIt",
                 "end of 1\fstart of 2\n",
                 {Text("end of 1"), Cmd("\\NP"), Text("start of 2")}},
        LineCase{"FormFeedAtTheStartOfALine", "\fPage 2\n", {Cmd("\\NP"), Text("Page 2")}},
        LineCase{"FormFeedAtTheEndOfALine", "last\f\r\n", {Text("last"), Cmd("\\NP")}},
        LineCase{"TwoFormFeedsGiveAnEmptyPage", "\f\f\n", {Cmd("\\NP"), Cmd("\\NP")}},
        LineCase{"DelimiterCharactersInTextBecomeBlanks",
                 "a\x01"
                 "b\x02"
                 "c\n",
                 {Text("a b c")}},
        LineCase{"LongLineGoesOnInTheNextLine",
                 std::string(600, 'x') + "\n",
                 {Text(std::string(492, 'x')), Text(std::string(108, 'x'))}},
        LineCase{"LongUtf8LineIsCutBetweenCharacters",
                 "x" + Repeat("\xc3\xa9", 300) + "\n",
                 {Text("x" + Repeat("\xc3\xa9", 245)), Text(Repeat("\xc3\xa9", 55))}},
        LineCase{"LongWindows1252LineIsCutAtTheLimit",
                 "x" + std::string(600, '\xe9') + "\n",
                 {Text("x" + std::string(491, '\xe9')), Text(std::string(109, '\xe9'))}},
        LineCase{"TabsGoToTheNextMultipleOfEightColumns",
                 "a\tb\t\tc\n\tx\n12345678\ty\n",
                 {Text("a       b               c"), Text("        x"), Text("12345678        y")}},
        LineCase{"TabColumnsCountCharactersOfAUtf8Listing", "\xc3\xa9\tx\n", {Text("\xc3\xa9       x")}},
        LineCase{"TabColumnsCountBytesOfAListingThatIsNotUtf8",
                 "\xc3\xa9\tx\n\xff\n",
                 {Text("\xc3\xa9      x"), Text("\xff")}},
        LineCase{"TabBeforeACommandLineKeepsItText", "\t.NP\n", {Text("        .NP")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListingConversionTest, EmptyListingIsToldAndLeavesAReportWithoutData) {
    // An empty listing still gets the preamble and header, plus one error dialog showing message
    // 210 under title 42.
    const std::string report = convert("");
    EXPECT_TRUE(report.ends_with("[DATA]\r\n"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "<210>");
    EXPECT_EQ(dialogs.shown[0].title, "<42>");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

TEST_F(ListingConversionTest, MissingListingWritesNothing) {
    // A listing that cannot be read makes the call return false, and no report file is created.
    EXPECT_FALSE(ConvertListing(folder.file("missing.txt"), folder.file("out.tyx"), kPortrait, dialogs));
    EXPECT_FALSE(FileExists(folder.file("out.tyx")));
}

TEST(ListingSettingsTest, TakesTheSettingsOfTheListingType) {
    Settings settings;
    // Each key is set for both LST and TXT, so reading the wrong type would show up in the values.
    for (const char* name :
         {"PRINTER", "CONVERSION", "ORIENTATION", "LENGTH", "WIDTH", "FONTNAME", "FONTSIZE"}) {
        settings.set(std::string("LST_") + name, std::string("lst-") + name);
        settings.set(std::string("TXT_") + name, std::string("txt-") + name);
    }
    const ListingSettings lst = ListingSettingsFor(settings, "LST");
    // Setting names are the type, an underscore and the field name, with LENGTH and WIDTH used for
    // the page size.
    EXPECT_EQ(std::vector<std::string>({lst.printer, lst.conversion, lst.orientation, lst.pageLength,
                                        lst.pageWidth, lst.fontName, lst.fontSize}),
              std::vector<std::string>({"lst-PRINTER", "lst-CONVERSION", "lst-ORIENTATION", "lst-LENGTH",
                                        "lst-WIDTH", "lst-FONTNAME", "lst-FONTSIZE"}));
}

} // namespace
} // namespace tyx
