#include "common/clock.h"
#include "common/files.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "platform/libzip_archive.h"
#include "report/report_document.h"
#include "report/save_report.h"

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

std::string Example(const std::string& name) {
    return std::string(TYX_SOURCE_DIR) + "/examples/" + name;
}

// Runs tyxrender with the temporary folder as its work folder; returns its exit status.
int Render(const test::TemporaryFolder& work, const std::string& input, const std::string& output,
           const std::string& options = "") {
    const std::string command = "TEMP=" + work.path() + " " + test::BinDirectory() + "/tyxrender '" + input +
                                "' '" + output + "' " + options + " 2>" + work.file("stderr.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when the pixel at (x, y) of the PNG is mostly blue: the demo's logo.
bool LogoDrawnAt(const std::string& png, int x, int y) {
    const QImage image(QString::fromStdString(png));
    const QColor color = image.pixelColor(x, y);
    return !image.isNull() && color.blue() > 150 && color.red() < 120;
}

// The files tyxrender left in its temporary folder (TEMP/Tyx), with those of its subfolders.
std::vector<std::string> LeftInTemporaryFolder(const test::TemporaryFolder& work) {
    std::vector<std::string> left;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(work.file("Tyx"), error), end; !error && it != end;
         it.increment(error))
        if (!it->is_directory())
            left.push_back(it->path().string());
    return left;
}

TEST(Tyxrender, DrawsEveryKindOfExample) {
    test::TemporaryFolder work;
    for (const char* example : {"demo.tyx", "listing.txt", "invoice.tyd"}) {
        const std::string output = work.file(std::string(example) + ".png");
        ASSERT_EQ(Render(work, Example(example), output), 0)
            << example << ReadFileBytes(work.file("stderr.txt")).value_or("");
        const QImage image(QString::fromStdString(output));
        EXPECT_EQ(image.width(), 794) << example; // A4 at 96 dpi
        EXPECT_EQ(image.height(), 1123) << example;
    }
    // The logo (LM 720, 600 twips down) is blue left of its white "T" at 64, 72 pixels.
    EXPECT_TRUE(LogoDrawnAt(work.file("demo.tyx.png"), 64, 72));
    EXPECT_EQ(Render(work, Example("demo.tyx"), work.file("p2.png"), "--page 2 --zoom 2"), 0);
    EXPECT_EQ(QImage(QString::fromStdString(work.file("p2.png"))).width(), 1588);
}

TEST(Tyxrender, PackedDemoDrawsWithItsPicture) {
    test::TemporaryFolder work;
    test::ScriptedDialogs dialogs;
    ProblemReporter problems(dialogs);
    SystemClock clock;
    ReportDocument document(clock, work.path());
    IncludeDelimiters includes;
    ASSERT_TRUE(document.load({Example("demo.tyx"), false}, includes, problems).loaded());
    long long next = 1;
    LibzipArchive zip;
    dialogs.answers = {true}; // the logo may go into the pack
    const auto packed = SaveReport({document.documentPath(),
                                    [&](std::string& record) {
                                        if (next > document.recordCount())
                                            return false;
                                        record = std::string(document.record(next++));
                                        return true;
                                    },
                                    "{", "}", Example(""), work.path(), "", work.file("packed.tyx")},
                                   clock, zip, dialogs);
    ASSERT_TRUE(packed);
    EXPECT_EQ(ReadFileBytes(*packed)->substr(0, 2), "22");

    // Rendered from another folder, the picture can only come out of the packed file.
    test::TemporaryFolder elsewhere;
    const std::string copy = elsewhere.file("moved.tyx");
    ASSERT_TRUE(WriteFileBytes(copy, *ReadFileBytes(*packed)));
    ASSERT_EQ(Render(work, copy, work.file("packed.png")), 0)
        << ReadFileBytes(work.file("stderr.txt")).value_or("");
    EXPECT_TRUE(LogoDrawnAt(work.file("packed.png"), 64, 72));
    EXPECT_EQ(LeftInTemporaryFolder(work), std::vector<std::string>{});
}

TEST(Tyxrender, LeavesNoWorkFilesAndNeverDeletesItsInput) {
    test::TemporaryFolder work;
    const std::string input = work.write("once.tyx", {"DELETE_AFTER=Y", "[HEADER]", "[DATA]", "text"});
    ASSERT_EQ(Render(work, input, work.file("once.png")), 0)
        << ReadFileBytes(work.file("stderr.txt")).value_or("");
    EXPECT_TRUE(FileExists(input));
    EXPECT_EQ(Render(work, work.write("broken.tyx", {"no markers", "at all"}), work.file("b.png")), 1);
    EXPECT_EQ(LeftInTemporaryFolder(work), std::vector<std::string>{});
}

TEST(Tyxrender, RefusesBrokenReportsAndPagesBeyondTheEnd) {
    test::TemporaryFolder work;
    const std::string broken = work.write("broken.tyx", {"REPORT_TITLE=x", "no markers", "at all"});
    EXPECT_EQ(Render(work, broken, work.file("b.png")), 1);
    EXPECT_FALSE(ReadFileBytes(work.file("stderr.txt")).value_or("").empty());
    EXPECT_EQ(Render(work, Example("demo.tyx"), work.file("p9.png"), "--page 9"), 1);
    // Beyond the page limit of every report, the limit is named rather than a count of 0 pages.
    EXPECT_EQ(Render(work, Example("demo.tyx"), work.file("p.png"), "--page 20001"), 1);
    EXPECT_NE(
        ReadFileBytes(work.file("stderr.txt")).value_or("").find("the last page a report can have, 20000"),
        std::string::npos);
    EXPECT_EQ(Render(work, Example("demo.tyx"), work.file("z.png"), "--zoom 7"), 2); // a usage error
}

} // namespace
} // namespace tyx
