/*
 * Tests conversion tables: files of 'from=to' rows of decimal byte codes that LoadConversionTable
 * reads and that apply() runs over a string one row at a time. The tests also cover the functions
 * around the tables: listing the tables in a folder, finding a table's path by name under
 * TYX_HOME, and ApplyConversion, which rewrites a report file through a table. ApplyConversion
 * reports a missing table through a ProblemReporter backed by scripted dialogs, so the tests
 * inspect the dialogs it showed.
 */
#include "common/files.h"
#include "common/language.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "report/conversion_table.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

struct TableCase {
    const char* name;
    std::vector<std::string> table;
    std::string input;
    std::string expected;
};

void PrintTo(const TableCase& row, std::ostream* out) {
    *out << row.name;
}

class ConversionTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(ConversionTableTest, AppliesTheRowsInOrder) {
    test::TemporaryFolder folder;
    const auto table = LoadConversionTable(folder.write("T.cnv", GetParam().table));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->apply(GetParam().input), GetParam().expected);
}

// Each row replaces every byte equal to its first code, across the whole string, before the next
// row runs, so 'ABBA' goes to 'BBBB' and then 'CCCC'. Rows with a source of 0, an empty or
// non-numeric field, or a code above 255 are skipped, but a target of 0 is allowed.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConversionTableTest,
    testing::Values(
        TableCase{"LaterRowSeesEarlierOutput", {"65=66", "66=67"}, "ABBA xyz", "CCCC xyz"},
        TableCase{"EarlierRowDoesNotSeeLaterOutput", {"66=67", "65=66"}, "AB", "BC"},
        TableCase{"CommentsAndBlankRowsChangeNothing", {"# A to a", "", "  #65=66", "65=97"}, "AA", "aa"},
        TableCase{"BlanksAroundCodesAllowed", {" 65 = 66 "}, "A", "B"},
        TableCase{"ThirdFieldIgnored", {"65=66=67"}, "A", "B"},
        TableCase{"BadRowsSkipped",
                  {"0=66", "=66", "65=", "65=x", "x=66", "65=256", "300=66", "67=68"},
                  "AC",
                  "AD"},
        TableCase{"HighCodes", {"233=101", "128=69"}, "caf\xe9 \x80", "cafe E"},
        TableCase{"ToZeroGivesANulByte", {"65=0"}, "xAx", std::string("x\0x", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionTableSampleTest, Latin1TableTurnsCodePage850IntoLatin1) {
    const auto table = LoadConversionTable(test::BinDirectory() + "/LATIN1.cnv");
    ASSERT_TRUE(table);
    // e acute, U acute (whose Latin-1 code is the code page's e acute), u umlaut, sharp s, E acute, a box
    // line.
    EXPECT_EQ(table->apply("caf\x82 \xe9 \x81 \xe1 \x90 \xc4"), "caf\xe9 \xda \xfc \xdf \xc9 \xc4");
}

TEST(ConversionTableLimitTest, KeepsAt255Rows) {
    test::TemporaryFolder folder;
    // The 254 blank rows and two mapping rows make 256 rows. Only the first 255 are kept, blank
    // rows counting, so '66=67' is dropped and 'A' stops at 'B'.
    std::vector<std::string> rows(254, "");
    rows.push_back("65=66");
    rows.push_back("66=67");
    const auto table = LoadConversionTable(folder.write("T.cnv", rows));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), 255u);
    EXPECT_EQ(table->apply("A"), "B");
}

TEST(ConversionTableNamesTest, ListsTheTablesOfAFolderByTheNamesASettingGives) {
    test::TemporaryFolder folder;
    // Only regular files whose name ends in '.cnv', in any case, are listed, and the extension is
    // removed. A bare 'cnv', a '.cnv.bak' file and a folder named '.cnv' are left out, and a
    // missing folder gives an empty list.
    for (const char* name : {"latin1.cnv", "EBCDIC.CNV", "notes.txt", "cnv", "Old.cnv.bak"})
        folder.write(name, std::vector<std::string>{"65=66"});
    std::filesystem::create_directory(folder.file("folder.cnv"));
    EXPECT_EQ(ConversionTableNames(folder.path()), (std::vector<std::string>{"EBCDIC", "latin1"}));
    EXPECT_TRUE(ConversionTableNames(folder.file("missing")).empty());
}

class ApplyConversionTest : public testing::Test {
protected:
    // Message 271 gets a marked text so the test can recognise its dialog.
    void SetUp() override { ProcessLanguage().set(271, "<271>"); }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    ProblemReporter problems{dialogs};
};

TEST_F(ApplyConversionTest, RewritesTheReportInPlaceWithoutItsConversionLine) {
    const auto table = folder.write("LATIN1.cnv", {"97=98", "98=99"});
    // With rows 97=98 and 98=99, 'a' becomes 'b' and then 'c', so 'abc' becomes 'ccc'. Every
    // remaining line is converted and written back with CR LF, and the copy named with a trailing
    // '$' is gone afterwards.
    const auto report = folder.writeBytes("r.tyx", "conversion=LATIN1\nTITLE=abc\n[HEADER]\na\r\n[DATA]\n"
                                                   "Conversion of a\nb\n");
    EXPECT_TRUE(ApplyConversion(report, table, problems));
    EXPECT_EQ(ReadFileBytes(report), "TITLE=ccc\r\n[HEADER]\r\nc\r\n[DATA]\r\nConversion of c\r\nc\r\n");
    EXPECT_FALSE(FileExists(report + "$"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Dropped are the lines the loader takes for CONVERSION; another key that begins with the word stays.
TEST_F(ApplyConversionTest, DropsOnlyTheLinesWhoseKeyIsConversion) {
    const auto table = folder.write("T.cnv", {"97=98"});
    // A blank before the '=' or before the key, or a longer key, keeps a line; a line holding only
    // the word, with no '=', is dropped.
    const auto report =
        folder.writeBytes("r.tyx", "CONVERSION=T\nCONVERSION =a\nCONVERSIONS=a\n conversion=a\n"
                                   "Conversion\n[HEADER]\n");
    EXPECT_TRUE(ApplyConversion(report, table, problems));
    EXPECT_EQ(ReadFileBytes(report), "CONVERSION =b\r\nCONVERSIONS=b\r\n conversion=b\r\n[HEADER]\r\n");
}

TEST_F(ApplyConversionTest, MissingTableIsReportedAndTheReportOnlyLosesItsConversionLine) {
    // A table read for an earlier report must not apply to this one.
    ASSERT_TRUE(
        ApplyConversion(folder.writeBytes("a.tyx", "A\n"), folder.write("T.cnv", {"65=66"}), problems));
    const auto report = folder.writeBytes("r.tyx", "CONVERSION=NONE\nA\n[HEADER]\n");
    // The table named here does not exist. The conversion line is still removed, the other lines
    // stay unconverted, and one message is shown.
    EXPECT_TRUE(ApplyConversion(report, folder.file("NONE.cnv"), problems));
    EXPECT_EQ(ReadFileBytes(report), "A\r\n[HEADER]\r\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("<271>"));
}

TEST_F(ApplyConversionTest, UnwritableCopyLeavesTheReportAsItWas) {
    const auto report = folder.writeBytes("r.tyx", "A\n");
    // A folder at the copy's path makes writing the copy fail, so the call returns false and the
    // report stays as it was.
    std::filesystem::create_directory(report + "$");
    EXPECT_FALSE(ApplyConversion(report, folder.write("T.cnv", {"65=66"}), problems));
    EXPECT_EQ(ReadFileBytes(report), "A\n");
}

TEST(ConversionTablePathTest, FindsTheTableWithoutRegardToCaseInTheProgramDirectory) {
    test::TemporaryFolder folder;
    folder.write("Latin1.cnv", {"65=66"});
    // TYX_HOME points the program directory at the test folder, and its previous value is restored
    // at the end.
    const char* home = std::getenv("TYX_HOME");
    const std::string previousHome = home ? home : "";
    ::setenv("TYX_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(ConversionTablePath("LATIN1"), folder.file("Latin1.cnv"));
    // Any directory part of the name is ignored. When no file matches, the path is the name as
    // given plus '.cnv' in the program directory.
    EXPECT_EQ(ConversionTablePath("../etc/LATIN1"), folder.file("Latin1.cnv"));
    EXPECT_EQ(ConversionTablePath("OTHER"), folder.file("OTHER.cnv"));
    if (previousHome.empty())
        ::unsetenv("TYX_HOME");
    else
        ::setenv("TYX_HOME", previousHome.c_str(), 1);
}

} // namespace
} // namespace tyx
