/*
 * Tests QtPrinterService writing reports to a PDF file: the number of sheets, the title, the paper
 * size and orientation, where text lands, that an aborted document leaves no file, and that
 * refused starts give a failure kind and a detail. printPages drives the service in the order it
 * needs: startDocument, drawing on its surface with newPage between pages, then endDocument.
 * pdfinfo and the poppler helpers then read the file back.
 */
#include "fakes/run_program.h"
#include "fakes/test_support.h"
#include "platform/qt_printer_service.h"
#include "render/surface.h"
#include "ui/viewer/widget_application.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

// PDF positions are read in points, so twips are divided by this before they are compared.
constexpr double kTwipsPerPoint = 20;

class QtPrinterServiceTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        setup.destination.pdfFile = folder.file("out.pdf");
        // 1440 twips is 72 points, the x where text at x 0 is expected.
        setup.leftMargin = 1440;
        setup.title = "June invoices";
    }

    // Prints "Page N" at x 0, y 720 twips on each of count pages.
    PrinterStatus printPages(int count) {
        // A failed start is returned as it is, with nothing drawn and no endDocument call.
        if (const PrinterStatus started = printers.startDocument(setup); !started.ok())
            return started;
        Surface& surface = printers.surface();
        surface.setFontSize(12);
        for (int page = 1; page <= count; ++page) {
            // newPage is called only between pages, so count pages make count sheets.
            if (page > 1) {
                EXPECT_TRUE(printers.newPage().ok());
            }
            surface.setCurrentX(0);
            surface.setCurrentY(720);
            surface.printText("Page" + std::to_string(page));
        }
        return printers.endDocument();
    }

    std::string pdfInfo(const std::string& field) {
        const ProgramRun run = RunProgram({"pdfinfo", setup.destination.pdfFile});
        // pdfinfo prints lines of the form "Field: value"; the colon keeps one field from matching
        // the start of a longer one.
        const std::size_t at = run.output.find(field + ":");
        // A field pdfinfo does not print gives the empty string.
        if (at == std::string::npos)
            return {};
        // The value starts after the colon and the spaces that pad it, and runs to the end of its
        // line.
        const std::size_t value = run.output.find_first_not_of(' ', at + field.size() + 1);
        return run.output.substr(value, run.output.find('\n', value) - value);
    }

    TemporaryFolder folder;
    QtPrinterService printers;
    DocumentSetup setup;
};

TEST_F(QtPrinterServiceTest, PdfFileHasOneSheetAPageOfTheReportsSize) {
    ASSERT_TRUE(printPages(3).ok());
    EXPECT_EQ(PdfPageTexts(setup.destination.pdfFile).size(), 3u);
    EXPECT_EQ(pdfInfo("Pages"), "3");
    EXPECT_EQ(pdfInfo("Title"), "June invoices");
}

TEST_F(QtPrinterServiceTest, PdfPageHasTheReportsPaperAndOrientation) {
    const struct {
        int orientation;
        double width;
        double length;
        const char* size;
    } cases[] = {
        {1, 11907, 16840, "595 x 842 pts (A4)"},
        {2, 16840, 11907, "842 x 595 pts (A4)"},
        {1, 7200, 10080, "360 x 504 pts"},
    };
    // Each case prints one page into the same file, and pdfinfo reads the newest one.
    for (const auto& c : cases) {
        setup.orientation = c.orientation;
        // Sizes are in twips: 11907 / 20 rounds to 595 points and 16840 / 20 is 842, while 7200
        // and 10080 give 360 by 504, a size pdfinfo names no paper for.
        setup.pageWidth = c.width;
        setup.pageLength = c.length;
        ASSERT_TRUE(printPages(1).ok());
        EXPECT_EQ(pdfInfo("Page size"), c.size);
    }
}

// x = 0 lies LM right of the printable area's edge, which on a PDF page is the paper's edge; y = 0 is its
// top.
TEST_F(QtPrinterServiceTest, TextLiesLeftMarginRightOfThePrintableArea) {
    ASSERT_TRUE(printPages(2).ok());
    const std::vector<PdfWord> words = PdfWords(setup.destination.pdfFile);
    ASSERT_EQ(words.size(), 2u);
    for (int page = 1; page <= 2; ++page) {
        const PdfWord& word = words[page - 1];
        EXPECT_EQ(word.page, page);
        EXPECT_EQ(word.text, "Page" + std::to_string(page));
        EXPECT_NEAR(word.left, 1440 / kTwipsPerPoint, 1.5);
        // 720 twips down is 36 points from the top; both positions may be off by up to 1.5 points.
        EXPECT_NEAR(word.top, 720 / kTwipsPerPoint, 1.5);
    }
}

TEST_F(QtPrinterServiceTest, AbortLeavesNoFile) {
    ASSERT_TRUE(printers.startDocument(setup).ok());
    printers.surface().printText("Half");
    // The abort comes after text has been drawn, so the document was already under way.
    printers.abortDocument();
    EXPECT_FALSE(std::filesystem::exists(setup.destination.pdfFile));
}

TEST_F(QtPrinterServiceTest, RefusedStartsSayWhy) {
    // A file already in the folder must survive both refused starts.
    const std::string existing = folder.writeBytes("kept.pdf", "old");
    const struct {
        const char* name;
        PrintDestination destination;
        PrinterFailure failure;
        std::string detail;
    } cases[] = {
        {"PrinterNotInstalled",
         {"tyx-no-such-printer", ""},
         PrinterFailure::PrinterInformation,
         "tyx-no-such-printer"},
        {"FolderMissing",
         {"", folder.file("none/out.pdf")},
         PrinterFailure::PrinterError,
         folder.file("none/out.pdf")},
    };
    for (const auto& c : cases) {
        // The first case names a printer that does not exist and no PDF file; the second names a
        // PDF inside a folder that does not exist.
        setup.destination = c.destination;
        const PrinterStatus status = printers.startDocument(setup);
        // Without a running CUPS scheduler no printer can be looked up: that is told apart.
        const bool schedulerSilent = c.failure == PrinterFailure::PrinterInformation &&
                                     status.failure == PrinterFailure::SystemUnavailable;
        EXPECT_TRUE(status.failure == c.failure || schedulerSilent) << c.name;
        // The detail carries the printer name or the file path that was refused.
        EXPECT_EQ(status.detail, c.detail) << c.name;
        // After a refused start, endDocument fails as well.
        EXPECT_FALSE(printers.endDocument().ok()) << c.name;
    }
    EXPECT_TRUE(std::filesystem::exists(existing));
}

} // namespace
} // namespace tyx::test
