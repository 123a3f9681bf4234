/*
 * Tests Xtod, which copies a source file to a destination and turns bare line feeds into carriage
 * return plus line feed, together with the file checks. The parameterized cases write input bytes
 * into a temporary folder, run Xtod and compare the destination's bytes, and they require that no
 * dialog was shown. A second test feeds pairs that must be refused and expects exactly one dialog
 * with a fixed title and text, an untouched source and no output file. A third test runs
 * FileReadable and FileWritable against an existing file, a missing file, a folder and a path
 * under a missing folder.
 */
#include "common/files.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "report/file_checks.h"
#include "report/xtod.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// One row of the suite: name labels the test instance, input becomes the source file's bytes and
// expected is the exact destination content.
struct XtodCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Lets gtest print a failing row by its name rather than its raw bytes.
void PrintTo(const XtodCase& row, std::ostream* out) {
    *out << row.name;
}

class XtodTest : public testing::TestWithParam<XtodCase> {};

TEST_P(XtodTest, GivesCarriageReturnAndLineFeed) {
    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    const auto source = folder.writeBytes("in", GetParam().input);
    EXPECT_TRUE(Xtod(source, folder.file("out"), dialogs));
    EXPECT_EQ(ReadFileBytes(folder.file("out")), GetParam().expected);
    // A successful conversion must leave shown empty; any message would land there.
    EXPECT_TRUE(dialogs.shown.empty());
}

// Joins count copies of line back to back, so Repeated("ab", 3) gives "ababab".
std::string Repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// In the third row, 400 rows of 5 bytes put 2000 bytes of CR LF lines before the bare line feeds,
// and the file is still expected unchanged, as is the short CR LF file and the empty file; the
// lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Files, XtodTest,
                         testing::Values(XtodCase{"BareLineFeeds", "a\nb\n\nc", "a\r\nb\r\n\r\nc"},
                                         XtodCase{"LongFileOfBareLineFeeds", Repeated("line of text\n", 500),
                                                  Repeated("line of text\r\n", 500)},
                                         XtodCase{"CrLfInTheFirstBlockCopiedUnchanged",
                                                  Repeated("row\r\n", 400) + "x\ny\n",
                                                  Repeated("row\r\n", 400) + "x\ny\n"},
                                         XtodCase{"ShortCrLfFileCopiedUnchanged", "a\r\nb\n", "a\r\nb\n"},
                                         XtodCase{"EmptyFile", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XtodFailureTest, RefusesWithTheFixedTextsAndWritesNothing) {
    test::TemporaryFolder folder;
    const auto source = folder.writeBytes("in", "a\n");
    // A folder named "folder" gives a destination that exists but cannot be opened as a file.
    std::filesystem::create_directory(folder.file("folder"));
    // Each row pairs a source and destination with the one dialog expected; the second row reaches
    // the source through "/./in", so the same-file refusal is expected even though the two strings
    // differ.
    struct Case {
        std::string source;
        std::string destination;
        const char* title;
        const char* text;
    } cases[] = {
        {source, source, "Error XTOD", "Can't continue. Source and destination must be different."},
        {source, folder.path() + "/./in", "Error XTOD",
         "Can't continue. Source and destination must be different."},
        {folder.file("missing"), folder.file("out"), "XTOD",
         "XTOD operation will not be completed because system couldn't open source file."},
        {source, folder.file("folder"), "XTOD",
         "XTOD operation will not be completed because system couldn't open destination file."},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs dialogs;
        EXPECT_FALSE(Xtod(c.source, c.destination, dialogs));
        // ASSERT stops the test before shown[0] is read when no dialog, or more than one, came.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, c.title);
        EXPECT_EQ(dialogs.shown[0].text, c.text);
    }
    // After every refusal the source keeps its bytes and "out" was never created, so a refused
    // call writes nothing.
    EXPECT_EQ(ReadFileBytes(source), "a\n");
    EXPECT_FALSE(FileExists(folder.file("out")));
}

TEST(FileChecksTest, TellWhetherAFileCanBeReadOrWritten) {
    test::TemporaryFolder folder;
    const auto existing = folder.writeBytes("x", "data");
    EXPECT_TRUE(FileReadable(existing));
    EXPECT_FALSE(FileReadable(folder.file("missing")));
    // A folder counts as not readable even though it exists.
    EXPECT_FALSE(FileReadable(folder.path()));
    EXPECT_TRUE(FileWritable(existing));
    // The existing file is empty after FileWritable, so the check truncates the file it tests.
    EXPECT_EQ(ReadFileBytes(existing), "");
    EXPECT_FALSE(FileWritable(folder.file("no/such/folder")));
}

} // namespace
} // namespace tyx
