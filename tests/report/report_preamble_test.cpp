/*
 * Checks ReadPreamble, which reads the lines before the [HEADER] marker into key and value entries
 * and picks out a conversion table name. Each row of a parameterised table writes a file, then
 * compares the entries and conversionTable. A separate test covers the line and byte limits and a
 * missing file.
 */
#include "fakes/test_support.h"
#include "report/report_preamble.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

using Entries = std::vector<PreambleEntry>;

struct PreambleCase {
    const char* name;
    std::vector<std::string> lines;
    Entries entries;
    // Empty optional when no CONVERSION line was seen, and an empty string when one had no value.
    std::optional<std::string> conversionTable;
};

void PrintTo(const PreambleCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadPreambleTest : public testing::TestWithParam<PreambleCase> {};

TEST_P(ReadPreambleTest, ReadsTheLinesBeforeTheHeader) {
    test::TemporaryFolder folder;
    const ReportPreamble preamble = ReadPreamble(folder.write("r.tyx", GetParam().lines));
    EXPECT_EQ(preamble.entries, GetParam().entries);
    EXPECT_EQ(preamble.conversionTable, GetParam().conversionTable);
}

// Entries split at the first = and keep the blanks on both sides as written. The table name is
// trimmed, upper-cased and cut at the second =, and only the first CONVERSION line gives it. A
// bare CONVERSION line with no = makes no entry, yet still gives an empty table name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadPreambleTest,
    testing::Values(
        PreambleCase{"KeysAndValuesAsWrittenUpToTheHeader",
                     {"TITLE=a", "PRINTER = Office ", "[HEADER]", "AFTER=x", "[DATA]"},
                     {{"TITLE", "a"}, {"PRINTER ", " Office "}},
                     std::nullopt},
        PreambleCase{"OnlyLinesWithAnEqualsSign", {"OPEN_VIEW", "$X=1=2", "[HEADER]"}, {{"$X", "1=2"}}, {}},
        PreambleCase{"HeaderInAnyCaseWithBlanksEndsIt",
                     {"A=1", "  [header] ", "CONVERSION=X"},
                     {{"A", "1"}},
                     std::nullopt},
        PreambleCase{"WithoutAHeaderTheWholeFile", {"A=1", "B=2"}, {{"A", "1"}, {"B", "2"}}, std::nullopt},
        PreambleCase{"ConversionKeyInAnyCase",
                     {"conversion= latin1 ", "[HEADER]"},
                     {{"conversion", " latin1 "}},
                     "LATIN1"},
        PreambleCase{"BlankBeforeOrAfterTheConversionKeyIsAnotherKey",
                     {" CONVERSION=x", "CONVERSION =y", "CONVERSIONS=z", "[HEADER]"},
                     {{" CONVERSION", "x"}, {"CONVERSION ", "y"}, {"CONVERSIONS", "z"}},
                     std::nullopt},
        PreambleCase{"FirstConversionLineWinsUpToItsSecondEquals",
                     {"CONVERSION=a=b", "CONVERSION=c"},
                     {{"CONVERSION", "a=b"}, {"CONVERSION", "c"}},
                     "A"},
        PreambleCase{"ConversionWithoutAValueNamesNoTable", {"CONVERSION", "[HEADER]"}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPreambleLimitTest, ReadsNoMoreLinesNorBytesThanAsked) {
    test::TemporaryFolder folder;
    const std::string path = folder.write("r.tyx", {"A=1", "LONG=" + std::string(100, 'x'), "C=3"});
    // With at most 2 lines and 10 bytes, LONG=xxxx... is cut to its first 10 bytes, giving the
    // value xxxxx, and C=3 is never read; a missing file yields no entries.
    EXPECT_EQ(ReadPreamble(path, 2, 10).entries, (Entries{{"A", "1"}, {"LONG", "xxxxx"}}));
    EXPECT_TRUE(ReadPreamble(folder.file("missing.tyx")).entries.empty());
}

} // namespace
} // namespace tyx
