/*
 * Tests printing from the viewer: ViewerPrinting takes the open report from a ViewerController,
 * checks PRINT_ALLOWED and the request, locates pages and sends them to a recording printer fake
 * whose printed pages, setups and call trace the tests read. The view records statuses and drawn
 * pages, and scripted dialogs keep the messages shown and give Yes or No answers.
 * PrintRequestProblem is also tested on its own with a table of ranges. Message numbers read
 * "<n>", so each expected text shows its message.
 */
#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/status_view.h"
#include "fakes/test_support.h"
#include "viewer/print_jobs.h"
#include "viewer/viewer_controller.h"

#include <deque>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

// Three pages of six, six and two lines ("P1 L1" ...); each page prints its number after the title.
Lines ThreePageReport(const std::string& printAllowed) {
    // LM, ORIENTATION and REPORT_TITLE come back in the printed setup as leftMargin, orientation
    // and title.
    Lines lines{"REPORT_TITLE=June", "LM=720", "TM=300", "ORIENTATION=2", "MAXY=1000"};
    // An empty value leaves the key out, so that case tests a report without PRINT_ALLOWED.
    if (!printAllowed.empty())
        lines.push_back("PRINT_ALLOWED=" + printAllowed);
    lines.insert(lines.end(), {"[HEADER]", "Title{PAG}", "[DATA]"});
    for (int i = 1; i <= 14; ++i)
        lines.push_back("L" + std::to_string(i) + "{\\N}");
    return lines;
}

Lines PrintedPage(int number, int first, int last) {
    // A printed page holds the header title and the page number with a space each side, then its
    // lines.
    Lines texts{"Title", " " + std::to_string(number) + " "};
    for (int i = first; i <= last; ++i)
        texts.push_back("L" + std::to_string(i));
    return texts;
}

class ViewerPrintingTest : public testing::Test {
protected:
    void SetUp() override {
        for (int n : {122, 130, 140, 146, 150, 151, 152, 153, 168, 169, 372, 422, 424, 425, 426, 427, 428})
            ProcessLanguage().set(n, "<" + std::to_string(n) + ">");
    }

    // Opens on page 2 by default, so tests can see whether printing leaves the page on screen.
    void open(const std::string& printAllowed = "", int currentPage = 2) {
        openLines(ThreePageReport(printAllowed), currentPage);
    }
    void openLines(const Lines& lines, int currentPage = 2) {
        ASSERT_EQ(controller.open(folder.write("june.tyx", lines), "june.tyx", false), OpenOutcome::Shown);
        if (currentPage > 1) {
            controller.document().locatePage(currentPage, controller.renderContext().renderState);
            controller.session().currentPage = currentPage;
        }
        // Clears what opening recorded, so the checks see only what printing did.
        view.statuses.clear();
        view.drawnPages.clear();
    }

    // Runs printsetup with the dialog answering request (nothing: cancelled); true when it was asked.
    bool printWithDialog(std::optional<PrintRequest> request) {
        bool asked = false;
        // A callback stands in for the dialog, and asked tells the caller whether printing got as
        // far as asking.
        printing.printWithDialog([&] {
            asked = true;
            return request;
        });
        return asked;
    }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    test::FixedClock clock;
    test::StatusView view;
    // Members initialise in declaration order, so the fakes exist before controller, and printers
    // and printer exist before printing.
    ViewerController controller{view, view, dialogs, shell, clock, folder.path()};
    test::RecordingPrinter printers;
    ViewerPrinter printer;
    ViewerPrinting printing{controller, view, dialogs, printers, printer};
};

TEST(PrintRequestProblem, OnlyARangeThatCanBePrintedAsTypedPasses) {
    const struct {
        int from, to, copies;
        bool whole;
        bool refused;
    } cases[] = {
        {3, 2, 1, false, true},      {2, 9, 1, false, false}, {5, 5, 1, false, false},
        {3, 2, 1, true, false},      {0, 2, 1, false, true},  {1, 20001, 1, false, true},
        {1, 20000, 1, false, false}, {1, 2, 0, false, true},  {1, 1, 0, true, true},
    };
    // A first page after the last passes only with the whole document ticked. A first page of 0, a
    // last page above 20000 and zero copies are refused, zero copies even when whole, while 2 to 9
    // passes because no report is consulted.
    const std::optional<Msg> refusal = Msg::InvalidPageRangeNumberOf;
    for (const auto& c : cases)
        EXPECT_EQ(PrintRequestProblem({c.from, c.to, c.copies, c.whole, {}}),
                  c.refused ? refusal : std::nullopt)
            << c.from << "-" << c.to << " x" << c.copies << (c.whole ? " whole" : "");
}

TEST_F(ViewerPrintingTest, WholeReportPrintsEveryPageOnTheDefaultPrinterThenShowsThePageAgain) {
    open();
    // The whole report goes to the fake's default printer, Office, with one copy.
    printing.printWholeReport();

    ASSERT_EQ(printers.printed.size(), 1u);
    const test::RecordingPrinter::Document& printed = printers.printed[0];
    EXPECT_EQ(printed.pages,
              (std::vector<Lines>{PrintedPage(1, 1, 6), PrintedPage(2, 7, 12), PrintedPage(3, 13, 14)}));
    EXPECT_EQ(printed.setup.destination, (PrintDestination{"Office", ""}));
    EXPECT_EQ(printed.setup.copies, 1);
    EXPECT_EQ(printed.setup.orientation, 2);
    EXPECT_EQ(printed.setup.leftMargin, 720);
    EXPECT_EQ(printed.setup.title, "June");
    ASSERT_GE(view.statuses.size(), 4u);
    // The count shows as + until the last page is reached, and then the sent status follows.
    EXPECT_EQ(Lines(view.statuses.begin(), view.statuses.begin() + 4),
              (Lines{"Printing page 1 of +", "Printing page 2 of +", "Printing page 3 of 3",
                     "<424> 3 <425> Office"}));
    // Showing the page again keeps the status.
    EXPECT_EQ(view.statuses.back(), "<424> 3 <425> Office");
    // Afterwards page 2 is current again and drawn once, keeping the sent status.
    EXPECT_EQ(controller.session().currentPage, 2);
    EXPECT_EQ(view.drawnPages, std::vector<int>{2});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ViewerPrintingTest, RangeIsLocatedThenPrintedWithoutRedrawing) {
    open("", 1);
    // A range taken from page 1 prints pages 2 and 3 in two copies on Label writer.
    EXPECT_TRUE(printWithDialog(PrintRequest{2, 3, 2, false, {"Label writer", ""}}));

    ASSERT_EQ(printers.printed.size(), 1u);
    EXPECT_EQ(printers.printed[0].pages, (std::vector<Lines>{PrintedPage(2, 7, 12), PrintedPage(3, 13, 14)}));
    EXPECT_EQ(printers.printed[0].setup.destination.printer, "Label writer");
    EXPECT_EQ(printers.printed[0].setup.copies, 2);
    // Locating the pages shows each page's status, then messages 151 and 152 give the count before
    // the sent status, and page 1 stays current without a redraw.
    EXPECT_EQ(view.statuses, (Lines{"Page 1 of +", "Page 2 of +", "Page 3 of 3", "<151> 1 <152> 3",
                                    "<424> 2 <425> Label writer"}));
    EXPECT_EQ(controller.session().currentPage, 1);
    EXPECT_TRUE(view.drawnPages.empty());
}

TEST_F(ViewerPrintingTest, RangeBeyondTheEndPrintsNothingOnceThePagesAreCounted) {
    open();
    // Counting the pages shows that the report holds three, so the range fails before the printer
    // is touched.
    printWithDialog(PrintRequest{2, 5, 1, false, {"Office", ""}});

    EXPECT_EQ(dialogs.titledTexts(), Lines{"<140>: <153>"});
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(printers.trace.empty());
    EXPECT_EQ(controller.document().pageCount(), 3);
    EXPECT_EQ(controller.session().currentPage, 2);
}

TEST_F(ViewerPrintingTest, DialogChoiceBecomesTheViewersPrinterButAPdfFileDoesNot) {
    open();
    printWithDialog(PrintRequest{9, 9, 3, true, {"Label writer", ""}});
    // A PDF-file destination leaves the remembered printer as it was.
    printWithDialog(PrintRequest{1, 1, 1, true, {"", "/tmp/june.pdf"}});
    printing.printWholeReport();

    ASSERT_EQ(printers.printed.size(), 3u);
    // With the whole document ticked the range is ignored.
    EXPECT_EQ(printers.printed[0].pages.size(), 3u);
    EXPECT_EQ(printers.printed[0].setup.copies, 3);
    EXPECT_EQ(printers.printed[1].setup.destination, (PrintDestination{"", "/tmp/june.pdf"}));
    // The later whole-report print uses Label writer from the first dialog, but with one copy
    // rather than three.
    EXPECT_EQ(printers.printed[2].setup.destination, (PrintDestination{"Label writer", ""}));
    EXPECT_EQ(printers.printed[2].setup.copies, 1);
}

TEST_F(ViewerPrintingTest, PrintAllowedIsTestedPerButton) {
    // NO refuses the whole report but still opens the dialog, while n and N refuse both, each time
    // with message 150 under title 140.
    const struct {
        std::string value;
        bool wholeReportRefused;
        bool dialogShown;
    } cases[] = {
        {"", false, true}, {"Y", false, true}, {"NO", true, true}, {"n", true, false}, {"N", true, false}};
    for (const auto& c : cases) {
        dialogs.shown.clear();
        printers.printed.clear();
        open(c.value);
        printing.printWholeReport();
        EXPECT_EQ(dialogs.titledTexts(), c.wholeReportRefused ? Lines{"<140>: <150>"} : Lines{}) << c.value;
        EXPECT_EQ(printers.printed.size(), c.wholeReportRefused ? 0u : 1u) << c.value;

        dialogs.shown.clear();
        // printWithDialog returns whether the dialog was asked, so false here means printing was
        // refused before asking.
        EXPECT_EQ(printWithDialog(std::nullopt), c.dialogShown) << c.value;
        EXPECT_EQ(dialogs.titledTexts(), c.dialogShown ? Lines{} : Lines{"<140>: <150>"}) << c.value;
    }
}

TEST_F(ViewerPrintingTest, PrinterFailureEndsTheJobWithAMessage) {
    open();
    // startStatus makes starting the job fail, and the printer's own text follows message 130
    // after a blank line.
    printers.startStatus = {PrinterFailure::PrinterError, "Office: not accepting jobs"};
    printing.printWholeReport();

    EXPECT_EQ(dialogs.titledTexts(), Lines{"<169>: <130>\n\nOffice: not accepting jobs"});
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(printers.printed.empty());
    EXPECT_EQ(controller.session().currentPage, 2);
    EXPECT_TRUE(view.drawnPages.empty());
}

TEST_F(ViewerPrintingTest, TheStatusTellsThePagesSentThePrinterAndTheSpoolersJob) {
    open();
    printers.endStatus.jobId = 42;
    printing.printWholeReport();
    EXPECT_EQ(view.statuses.back(), "<424> 3 <425> Office (<426> 42)");

    printers.endStatus.jobId = 0; // a file has no job
    printWithDialog(PrintRequest{1, 1, 1, true, {"", "/tmp/june.pdf"}});
    EXPECT_EQ(view.statuses.back(), "<424> 3 <425> /tmp/june.pdf");
}

TEST_F(ViewerPrintingTest, PrintAtOnceAsksFirstAboveFiftyCountedPages) {
    const struct {
        const char* name;
        int pages;
        std::deque<bool> answers;
        Lines asked;
        bool printed;
    } cases[] = {
        {"fifty pages print at once", 50, {}, {}, true},
        {"fifty-one pages are asked about", 51, {true}, {"<140>: <122> 51 <422> Office?"}, true},
        {"a No prints nothing", 51, {false}, {"<140>: <122> 51 <422> Office?"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 6*pages-1 data lines make a report of the wanted number of pages, as the assert below
        // checks.
        Lines lines{"MAXY=1000", "[HEADER]", "Title", "[DATA]"};
        for (int i = 1; i < 6 * c.pages; ++i)
            lines.push_back("L" + std::to_string(i) + "{\\N}");
        openLines(lines, 1);
        // Every page is counted first, since the question goes by counted pages.
        controller.document().locateLastPage(controller.renderContext().renderState, [](int) {});
        ASSERT_EQ(controller.document().pageCount(), c.pages);
        dialogs.shown.clear();
        dialogs.answers = c.answers;
        printers.printed.clear();
        printing.printWholeReport();
        EXPECT_EQ(dialogs.titledTexts(), c.asked);
        EXPECT_EQ(printers.printed.size(), c.printed ? 1u : 0u);
    }
}

TEST_F(ViewerPrintingTest, AMissingPrinterIsNamed) {
    open();
    // A PrinterInformation failure names its printer after message 428, and with no default name
    // message 427 appears alone.
    printers.startStatus = {PrinterFailure::PrinterInformation, "Office"};
    printing.printWholeReport();
    printers.defaultName.clear();
    printing.printWholeReport();
    EXPECT_EQ(dialogs.titledTexts(), (Lines{"<169>: <428> Office", "<169>: <427>"}));
}

TEST_F(ViewerPrintingTest, CancelledThroughTheProgressTheJobStopsAndIsDiscarded) {
    open();
    std::vector<int> heard;
    // The progress callback gets the page and its status and returns false to cancel after page 1.
    ViewerPrinting cancelling(controller, view, dialogs, printers, printer,
                              [&](int page, const std::string& status) {
                                  heard.push_back(page);
                                  EXPECT_EQ(status, "Printing page 1 of +");
                                  return false;
                              });
    cancelling.printWholeReport();

    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_TRUE(printers.printed.empty());
    // The fake's trace ends with abort, so the started job is discarded, not printed.
    EXPECT_EQ(printers.trace.back(), "abort");
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<140>: <372>"});
    EXPECT_EQ(controller.session().currentPage, 2);
}

TEST_F(ViewerPrintingTest, NothingHappensWithoutAReportOrWhenTheDialogIsCancelled) {
    // Without a report neither button does anything, and the dialog is never asked.
    printing.printWholeReport();
    EXPECT_FALSE(printWithDialog(PrintRequest{}));
    open();
    // A cancelled dialog is asked, yet nothing reaches the printer and no message appears.
    EXPECT_TRUE(printWithDialog(std::nullopt));
    EXPECT_TRUE(printers.trace.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace tyx
