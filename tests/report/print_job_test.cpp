/*
 * Tests PrintReportPages, which walks a ReportDocument page by page onto a printer, and
 * PrinterWithJobText. The fixture loads a 14-line report and copies its delimiters and top margin
 * into the RenderContext used for drawing. RecordingPrinter logs its start, new page, end and
 * abort calls, the texts of each printed page and the draw calls. The progress callback is called
 * once per page, and returning false cancels the job. A document appears in printer.printed only
 * after end has succeeded.
 */
#include "fakes/fixed_clock.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "render/executed_list.h"
#include "render/print_job.h"
#include "render/render_context.h"
#include "report/report_document.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

// A report of 14 data lines, 200 twips each, six to a page (MAXY 1000, TM 300): pages 1-6, 7-12, 13-14.
class PrintJobTest : public testing::Test {
protected:
    // {PAG} in the title draws the page number, and TM=300 sets the top margin that every page
    // starts from.
    void SetUp() override {
        Lines lines{"TM=300", "MAXY=1000", "COMMON=C", "[HEADER]", "Title{PAG}", "[DATA]"};
        for (int i = 1; i <= 14; ++i)
            lines.push_back("L" + std::to_string(i) + "{\\N}");
        ASSERT_TRUE(document.load({folder.write("report.tyx", lines)}, delimiters, problems).loaded());
        // The drawing reads its delimiters and top margin from the context, not from the document.
        context.delimiters = document.header().delimiters();
        context.topMargin = document.header().topMargin;
        request.setup.destination.printer = "Office";
        request.setup.copies = 2;
        request.lineStart = document.header().topMargin;
    }

    PrintJobResult print(const PrintProgress& progress = {}) {
        return PrintReportPages(document, context, printer, request, progress);
    }

    // The expected texts of one printed page: the title, the page number drawn with a blank on
    // each side, the COMMON text and the data lines. The commands in braces draw no text.
    static Lines page(int number, int first, int last) {
        Lines texts{"Title", " " + std::to_string(number) + " ", "C"};
        for (int i = first; i <= last; ++i)
            texts.push_back("L" + std::to_string(i));
        return texts;
    }

    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    ProblemReporter problems{dialogs};
    ExecutedList executed;
    IncludeDelimiters delimiters;
    ReportDocument document{clock, folder.path()};
    RenderContext context{problems, shell, clock, executed};
    test::RecordingPrinter printer;
    PrintJobRequest request;
};

// A job number of 0 adds nothing, and an empty printer name stays empty.
TEST(PrinterWithJobText, ThePrinterWithItsJobNumberWhenThereIsOne) {
    EXPECT_EQ(PrinterWithJobText("office", 42, "job"), "office (job 42)");
    EXPECT_EQ(PrinterWithJobText("office", 0, "job"), "office");
    EXPECT_EQ(PrinterWithJobText("", 0, "job"), "");
}

// Three pages need only two new page calls between them. Progress shows the page number, the
// context's page number and the count text, which is "+" until page 3 reaches END_OF_FILE and "3"
// from then on.
TEST_F(PrintJobTest, WholeReportIsOneSheetAPageWithoutATrailingSheet) {
    std::vector<std::string> progress;
    const PrintJobResult result = print([&](int number) {
        progress.push_back(std::to_string(number) + "/" + std::to_string(context.pageNumber) + "/" +
                           document.pageCountText());
        return true;
    });

    EXPECT_EQ(result.end, PrintJobEnd::Printed);
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_EQ(printer.trace, (Lines{"start", "new page", "new page", "end"}));
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].pages, (std::vector<Lines>{page(1, 1, 6), page(2, 7, 12), page(3, 13, 14)}));
    EXPECT_EQ(printer.printed[0].setup.copies, 2);
    EXPECT_EQ(progress, (Lines{"1/1/+", "2/2/+", "3/3/3"}));
    EXPECT_EQ(document.pageCount(), 3);
}

// The title is recorded at 300 on all three pages whether lineStart is 300 or 0. The printer is
// reused across iterations, so its draw calls are cleared first.
TEST_F(PrintJobTest, EveryPageStartsWithThePenAtTheTopMargin) {
    for (const double lineStart : {300.0, 0.0}) {
        printer.drawn.calls.clear();
        request.lineStart = lineStart;
        print();
        std::vector<double> titleTops;
        for (const test::DrawCall& call : printer.drawn.callsOf(test::DrawCall::Kind::Text))
            if (call.text == "Title")
                titleTops.push_back(call.b);
        EXPECT_EQ(titleTops, (std::vector<double>{300, 300, 300})) << lineStart;
    }
}

// The pages must be located before a range is printed. Printing pages 2 to 3 then takes one new
// page call between them.
TEST_F(PrintJobTest, RangePrintsOnlyItsPages) {
    document.locateLastPage(context.renderState);
    request.firstPage = 2;
    request.lastPage = 3;
    const PrintJobResult result = print();

    EXPECT_EQ(result.pagesPrinted, 2);
    EXPECT_EQ(printer.trace, (Lines{"start", "new page", "end"}));
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].pages, (std::vector<Lines>{page(2, 7, 12), page(3, 13, 14)}));
}

// Before any locating, pages 2 and 3 have no known start, so the job starts and then aborts with
// no pages.
TEST_F(PrintJobTest, PagesNotLocatedAreNotPrinted) {
    request.firstPage = 2;
    request.lastPage = 3;
    const PrintJobResult result = print();

    EXPECT_EQ(result.pagesPrinted, 0);
    EXPECT_EQ(printer.trace, (Lines{"start", "abort"}));
    EXPECT_TRUE(printer.printed.empty());
}

// The callback allows page 1 and refuses page 2. Page 2 is still counted as printed, and the job
// is aborted instead of ended.
TEST_F(PrintJobTest, CancelDiscardsTheDocument) {
    const PrintJobResult result = print([](int number) { return number < 2; });

    EXPECT_EQ(result.end, PrintJobEnd::Cancelled);
    EXPECT_EQ(result.pagesPrinted, 2);
    EXPECT_EQ(printer.trace, (Lines{"start", "new page", "abort"}));
    EXPECT_TRUE(printer.printed.empty());
}

// Each row uses a member pointer to choose which printer call fails. A failed start is not
// followed by an abort. A failed new page after page 1 aborts the job. A failed end has already
// counted all three pages. In every case nothing is printed, and the failure and its detail come
// back in the result.
TEST_F(PrintJobTest, FailuresEndTheJobWithNothingPrinted) {
    const struct {
        const char* name;
        PrinterStatus test::RecordingPrinter::*status;
        Lines trace;
        int pages;
    } cases[] = {
        {"Start", &test::RecordingPrinter::startStatus, {"start"}, 0},
        {"NewPage", &test::RecordingPrinter::newPageStatus, {"start", "new page", "abort"}, 1},
        {"End", &test::RecordingPrinter::endStatus, {"start", "new page", "new page", "end"}, 3},
    };
    for (const auto& c : cases) {
        test::RecordingPrinter failing;
        failing.*c.status = {PrinterFailure::PrinterError, "offline"};
        const PrintJobResult result = PrintReportPages(document, context, failing, request);
        EXPECT_EQ(result.end, PrintJobEnd::Failed) << c.name;
        EXPECT_EQ(result.status.failure, PrinterFailure::PrinterError) << c.name;
        EXPECT_EQ(result.status.detail, "offline") << c.name;
        EXPECT_EQ(result.pagesPrinted, c.pages) << c.name;
        EXPECT_EQ(failing.trace, c.trace) << c.name;
        EXPECT_TRUE(failing.printed.empty()) << c.name;
    }
}

} // namespace
} // namespace tyx
