#include "fakes/run_program.h"
#include "fakes/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

namespace tyx::test {
namespace {

using Lines = std::vector<std::string>;

// Three pages parted by page breaks; the page header prints the page number.
const Lines kReport = {"TM=720",           "[HEADER]",         "Header{PAG}", "[DATA]",
                       "{\\N}Alpha{\\NP}", "{\\N}Bravo{\\NP}", "{\\N}Charlie"};

// Runs tyxrender with work as its temporary folder; its exit status.
int Render(const TemporaryFolder& work, const Lines& arguments) {
    Lines command{"env", "TEMP=" + work.path(), BinDirectory() + "/tyxrender"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command).exitCode;
}

TEST(TyxrenderPdf, PrintsEveryPageOrTheRangeAsThePrinterDoes) {
    TemporaryFolder work;
    const std::string report = work.write("three.tyx", kReport);
    const std::string all = work.file("all.pdf");
    const std::string range = work.file("range.pdf");
    ASSERT_EQ(Render(work, {report, all}), 0);
    ASSERT_EQ(Render(work, {report, range, "--pages", "2-3"}), 0);

    const Lines pages = PdfPageTexts(all);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("Header 1"), std::string::npos);
    EXPECT_NE(pages[0].find("Alpha"), std::string::npos);
    EXPECT_NE(pages[2].find("Header 3"), std::string::npos);
    EXPECT_NE(pages[2].find("Charlie"), std::string::npos);
    EXPECT_EQ(PdfPageTexts(range), Lines(pages.begin() + 1, pages.end()));
}

TEST(TyxrenderPdf, RefusesRangesBeyondTheEndAndBadOptions) {
    TemporaryFolder work;
    const std::string report = work.write("three.tyx", kReport);
    // 1: the report or the file cannot give what was asked; 2: a command line it cannot use.
    const std::pair<Lines, int> refused[] = {
        {{report, work.file("x.pdf"), "--pages", "3-4"}, 1},
        {{report, work.file("x.pdf"), "--pages", "2-1"}, 2},
        {{report, work.file("x.pdf"), "--zoom", "2"}, 2},
        {{report, work.file("x.png"), "--pages", "1-2"}, 2},
        {{report, work.file("missing/x.pdf")}, 1},
    };
    for (const auto& [arguments, status] : refused)
        EXPECT_EQ(Render(work, arguments), status) << arguments[1];
    EXPECT_FALSE(std::filesystem::exists(work.file("x.pdf")));
}

} // namespace
} // namespace tyx::test
