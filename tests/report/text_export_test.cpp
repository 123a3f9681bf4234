/*
 * Checks the export of report lines marked with an E command. ExportLine decides whether a line is
 * marked and extracts it, and TrimExportFields turns that text into fields. ExportMarkedLines
 * writes a report's marked lines to a file with CR LF after each, ending in Written, Failed or
 * Cancelled.
 */
#include "common/files.h"
#include "fakes/test_support.h"
#include "report/text_export.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(TextExport, MarkedLinesBecomeTrimmedFields) {
    // A line counts only when E is in its first command, in any case, possibly alongside others
    // such as TOP or B=Y; T and TAB commands become ; separators, B commands vanish, and blanks
    // around each field are trimmed.
    const struct {
        const char* line;
        bool exported;
        const char* output;
    } cases[] = {
        {"{E}Name{T}  Smith {T}", true, "Name;Smith;"},
        {"{E;TOP}Total{TAB=300}  12.50", true, ";Total;12.50"},
        {"{e;B=Y}Bold only{B=N}", true, "Bold only"},
        {"{B=Y}{E}not first", false, ""},
        {"Plain text", false, ""},
    };
    for (const auto& c : cases) {
        std::string exported;
        EXPECT_EQ(ExportLine(c.line, '{', '}', exported), c.exported) << c.line;
        if (c.exported) {
            EXPECT_EQ(TrimExportFields(exported), c.output) << c.line;
        }
    }
}

TEST(TextExport, WritesOnlyMarkedLinesAndAnEmptyFileWhenThereAreNone) {
    test::TemporaryFolder folder;
    const auto report =
        folder.write("r.tyx", {"[HEADER]", "[DATA]", "{E}A{T} b {T}", "x", "  {E}C{T}d", "END_OF_FILE"});
    // Blanks before the marker still export the line; a report with no marked lines writes an
    // empty file, and a folder that does not exist gives Failed.
    ASSERT_EQ(ExportMarkedLines(report, folder.file("out.txt"), '{', '}'), ExportEnd::Written);
    EXPECT_EQ(ReadFileBytes(folder.file("out.txt")), "A;b;\r\nC;d\r\n");

    const auto none = folder.write("n.tyx", {"[HEADER]", "[DATA]", "x"});
    ASSERT_EQ(ExportMarkedLines(none, folder.file("empty.txt"), '{', '}'), ExportEnd::Written);
    EXPECT_EQ(ReadFileBytes(folder.file("empty.txt")), "");
    EXPECT_EQ(ExportMarkedLines(none, folder.file("no/such/folder.txt"), '{', '}'), ExportEnd::Failed);
}

TEST(TextExport, ACancelledExportLeavesNoFile) {
    test::TemporaryFolder folder;
    const auto report = folder.write("r.tyx", {"[HEADER]", "[DATA]", "{E}A", "{E}B", "{E}C", "END_OF_FILE"});
    std::vector<std::uint64_t> heard;
    // The callback receives a running line count and returns false at 4; that ends the export as
    // Cancelled and leaves no output file behind.
    EXPECT_EQ(ExportMarkedLines(report, folder.file("out.txt"), '{', '}',
                                [&heard](std::uint64_t lines) {
                                    heard.push_back(lines);
                                    return lines < 4;
                                }),
              ExportEnd::Cancelled);
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(FileExists(folder.file("out.txt")));
}

} // namespace
} // namespace tyx
