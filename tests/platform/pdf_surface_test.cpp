#include "common/files.h"
#include "fakes/run_program.h"
#include "fakes/test_support.h"
#include "platform/pdf_surface.h"
#include "ui/viewer/widget_application.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sstream>

namespace tyx::test {
namespace {

using Lines = std::vector<std::string>;

// A PDF document drawn on a PdfSurface into a file of a temporary folder.
class PdfSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        output.setFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        surface.begin(
            PdfPaper{595.28, 841.89, 1440, 720},
            [this](std::string_view block) {
                return output.write(block.data(), static_cast<qint64>(block.size())) ==
                       static_cast<qint64>(block.size());
            },
            QStringLiteral("Tëst"));
    }

    void finish() {
        ASSERT_TRUE(surface.end());
        output.close();
    }

    // Draws lines of text under each other in the current font, from y.
    void drawLines(const Lines& lines, double y = 0) {
        const double height = surface.textHeight("");
        for (const std::string& line : lines) {
            surface.setCurrentX(0);
            surface.setCurrentY(y);
            surface.printText(line);
            y += height;
        }
    }

    // What a command prints on its standard output and error together.
    static ProgramRun Run(const std::string& command) { return RunProgram({"sh", "-c", command + " 2>&1"}); }

    TemporaryFolder folder;
    std::string pdf = folder.file("out.pdf");
    QFile output;
    PdfSurface surface;
};

// Every font state, figure and picture a report draws, read by qpdf, Ghostscript and poppler without a
// word, with each font embedded as a subset and the text copied out as drawn.
TEST_F(PdfSurfaceTest, EverythingAReportDrawsPassesEveryReader) {
    QImage translucent(40, 20, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 30, 30, 128));
    QImage photo(256, 192, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    const std::string png = folder.file("mark.png");
    const std::string jpeg = folder.file("photo.jpg");
    ASSERT_TRUE(translucent.save(QString::fromStdString(png)));
    ASSERT_TRUE(photo.save(QString::fromStdString(jpeg)));
    const auto jpegBytes = ReadFileBytes(jpeg);
    ASSERT_TRUE(jpegBytes);
    const std::string cut = folder.writeBytes("cut.jpg", jpegBytes->substr(0, jpegBytes->size() * 3 / 4));

    surface.setFontSize(12);
    drawLines({"Grüße ä € Ω (proportional)"});
    surface.setFontBold(true);
    surface.setFontItalic(true);
    surface.setFontUnderline(true);
    surface.setForeColor({200, 0, 0});
    drawLines({"Bold italic underlined"}, 400);
    surface.setFontUnderline(false);
    surface.setFontStrikethrough(true);
    surface.setFontName("courier new");
    drawLines({"Struck mono \\ ( ) text"}, 800);
    surface.setForeColor({0, 0, 0});
    surface.setDrawWidth(12);
    EXPECT_TRUE(surface.line(0, 1400, 4000, 1400));
    surface.setDrawStyle(DrawStyle::Dot);
    EXPECT_TRUE(surface.box(0, 1500, 4000, 2500));
    surface.setDrawStyle(DrawStyle::Solid);
    EXPECT_TRUE(surface.filledBox(4200, 1500, 5000, 2500));
    EXPECT_TRUE(surface.circle(6000, 2000, 500));
    EXPECT_TRUE(surface.paintPicture(png, 0, 2600, 800, 400));
    EXPECT_TRUE(surface.paintPicture(jpeg, 1000, 2600, 960, 720));
    EXPECT_TRUE(surface.paintPicture(cut, 2000, 2600, 960, 720)); // what Qt reads of it, written again
    EXPECT_FALSE(surface.paintPicture(folder.file("missing.png"), 0, 0, 10, 10));
    EXPECT_FALSE(surface.line(0, 0, 1e12, 0));
    surface.newPage();
    surface.setFontStrikethrough(false);
    drawLines({"Second page"});
    EXPECT_TRUE(surface.paintPicture(png, 0, 600, 800, 400)); // written once, drawn twice
    finish();

    const ProgramRun check = Run("qpdf --check " + pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    EXPECT_EQ(Run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + pdf).output, "");
    EXPECT_EQ(Run("pdftoppm -r 30 " + pdf + " >/dev/null").output, "");

    std::istringstream fonts(Run("pdffonts " + pdf).output);
    std::string row;
    int embedded = 0;
    while (std::getline(fonts, row))
        if (row.find("Identity-H") != std::string::npos) {
            EXPECT_NE(row.find("yes yes yes"), std::string::npos) << row; // embedded, subset, mapped back
            EXPECT_EQ(row.find('+'), 6u) << row;
            ++embedded;
        }
    EXPECT_EQ(embedded, 3); // sans, sans bold italic, mono bold italic

    const Lines pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const char* text :
         {"Grüße ä € Ω (proportional)", "Bold italic underlined", "Struck mono \\ ( ) text"})
        EXPECT_NE(pages[0].find(text), std::string::npos) << text;
    EXPECT_NE(pages[1].find("Second page"), std::string::npos);
    const ProgramRun images = Run("pdfimages -list " + pdf);
    EXPECT_NE(images.output.find("jpeg"), std::string::npos) << images.output; // the JPEG as it came
    EXPECT_NE(images.output.find("smask"), std::string::npos) << images.output;
}

// A listing's lines come back from pdftotext as they were, spaces and all, in either encoding a report may
// use (read as columns of the font's 6-point pitch: poppler's guessed layout merges some runs of blanks).
TEST_F(PdfSurfaceTest, ListingTextComesBackExactly) {
    surface.setFontName("courier new");
    surface.setFontSize(10);
    const Lines utf8 = {"ACCT 100001  Müller & Søn   € 1.234,50", "ΑΒΓ Ω  (brackets) \\ back",
                        "    indented      columns   kept"};
    drawLines(utf8);
    surface.setTextEncoding(TextEncoding::Windows1252);
    drawLines({"Gr\xFC\xDF"
               "e \x80 5"},
              2000);
    finish();

    const ProgramRun text = RunProgram({"pdftotext", "-fixed", "6", pdf, "-"});
    std::istringstream read(text.output);
    Lines lines;
    for (std::string line; std::getline(read, line);)
        if (!line.empty())
            lines.push_back(line);
    ASSERT_GE(lines.size(), 4u) << text.output;
    for (std::size_t at = 0; at < utf8.size(); ++at)
        EXPECT_NE(lines[at].find(utf8[at]), std::string::npos) << lines[at];
    EXPECT_NE(lines[3].find("Grüße € 5"), std::string::npos) << lines[3];
}

// The pen moves on by what the text measures, so that the page drawn is the page the renderer laid out:
// kerned and ligated text, spaces at either end, every style.
TEST_F(PdfSurfaceTest, TextEndsWhereItIsMeasured) {
    const struct {
        const char* font;
        double size;
        bool bold, italic;
        std::string text;
    } cases[] = {{"DejaVu Serif", 11, false, false, "AVAVA To Wa office  trailing   "},
                 {"Liberation Sans", 9, true, false, "Kerning AV Ty Yo. 1234.00"},
                 {"DejaVu Sans", 13, false, true, "   leading Ω and € trailing "},
                 {"Liberation Serif", 15, true, true, "affine fluff"}};
    for (const auto& each : cases) {
        surface.setFontName(each.font);
        surface.setFontSize(each.size);
        surface.setFontBold(each.bold);
        surface.setFontItalic(each.italic);
        surface.setCurrentX(100);
        const double width = surface.textWidth(each.text);
        surface.printText(each.text);
        EXPECT_DOUBLE_EQ(surface.currentX(), 100 + width) << each.font << ": " << each.text;
    }
    finish();
}

} // namespace
} // namespace tyx::test
