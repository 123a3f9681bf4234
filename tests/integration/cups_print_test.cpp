/*
 * Prints a three-page report through the viewer's print jobs and the Qt printer service onto the
 * CUPS test queue, then reads the arriving PDFs back as the words of each page. One CupsQueue
 * serves the whole suite; jobs taken by an earlier waitForJobs are not returned again. SetUp
 * replaces language texts with their numbers in angle brackets, opens the report in the viewer and
 * points the printer at the test queue. The tests also cover the failure paths: a missing printer,
 * a queue refusing jobs, a printer deleted between jobs and a stopped scheduler.
 */
#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_shell.h"
#include "fakes/run_program.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/status_view.h"
#include "fakes/test_support.h"
#include "integration/cups_fixture.h"
#include "platform/qt_printer_service.h"
#include "ui/viewer/widget_application.h"
#include "viewer/print_jobs.h"
#include "viewer/viewer_controller.h"

#include <gtest/gtest.h>
#include <memory>

namespace tyx::test {
namespace {

using Lines = std::vector<std::string>;
constexpr auto kJobWait = std::chrono::seconds(10);

// Three pages, each with its own words, parted by page breaks; the page header prints the page number.
const Lines kReport = {
    "REPORT_TITLE=Three pages", "LM=720",          "TM=720",         "[HEADER]",
    "{S=12}Header{PAG}",        "[DATA]",          "{\\N}Alpha one", "{\\N}Alpha two{\\NP}",
    "{\\N}Bravo one{\\NP}",     "{\\N}Charlie one"};

// The words of a page as pdftotext reads them, blanks and line ends run together.
std::string Words(const std::string& text) {
    // For example, "Header 1\n\nAlpha  one\n" becomes "Header 1 Alpha one": each run of blanks
    // adds one space, and blanks before the first word add none.
    std::string words;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    // Only one trailing space can remain, because runs were already collapsed.
    return words.empty() || words.back() != ' ' ? words : words.substr(0, words.size() - 1);
}

Lines PageWords(const std::string& pdf) {
    Lines pages;
    for (const std::string& page : PdfPageTexts(pdf))
        pages.push_back(Words(page));
    return pages;
}

// The viewer's print jobs on the real printer service, printing on a real CUPS queue.
class CupsPrintTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without root s_queue stays null, and SetUp skips each test with the reason.
        if (MayAddCupsQueue())
            s_queue = new CupsQueue;
    }
    static void TearDownTestSuite() {
        delete s_queue;
        s_queue = nullptr;
    }

    void SetUp() override {
        if (!s_queue)
            GTEST_SKIP() << kCupsQueueNeedsRoot;
        ASSERT_EQ(s_queue->problem(), "");
        EnsureWidgetApplication();
        // Each text becomes "<n>", so expected statuses and dialogs can be written as "<169>"
        // without depending on a language file.
        for (int n : {130, 140, 146, 150, 151, 152, 153, 168, 169, 424, 425, 426, 428})
            ProcessLanguage().set(n, "<" + std::to_string(n) + ">");
        ASSERT_EQ(controller.open(folder.write("three.tyx", kReport), "three.tyx", false),
                  OpenOutcome::Shown);
        printer.name = CupsQueue::kName;
    }

    static CupsQueue* s_queue;
    TemporaryFolder folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock;
    StatusView view;
    // folder, dialogs, shell, clock and view are declared before controller, and printers and
    // printer before printing, so each exists when the later member is built from it.
    ViewerController controller{view, view, dialogs, shell, clock, folder.path()};
    QtPrinterService printers;
    ViewerPrinter printer;
    ViewerPrinting printing{controller, view, dialogs, printers, printer};
};

CupsQueue* CupsPrintTest::s_queue = nullptr;

TEST_F(CupsPrintTest, WholeReportReachesTheQueueAsOnePdfPageAReportPage) {
    printing.printWholeReport();
    EXPECT_EQ(dialogs.titledTexts(), Lines{});
    // The status names the queue's job number.
    const std::string sent = "<424> 3 <425> " + std::string(CupsQueue::kName) + " (<426> ";
    EXPECT_EQ(view.statuses.back().substr(0, sent.size()), sent) << view.statuses.back();
    // stoi reads the leading digits after that prefix, which must form a job number above zero.
    EXPECT_GT(std::stoi(view.statuses.back().substr(sent.size())), 0) << view.statuses.back();

    const Lines jobs = s_queue->waitForJobs(1, kJobWait);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(PageWords(jobs[0]),
              (Lines{"Header 1 Alpha one Alpha two", "Header 2 Bravo one", "Header 3 Charlie one"}));
}

TEST_F(CupsPrintTest, RangeJobPrintsPagesTwoAndThree) {
    // The dialog is scripted to return this request at once; the viewer's current page stays 1, so
    // printing a range does not move the view.
    printing.printWithDialog([] { return PrintRequest{2, 3, 1, false, {CupsQueue::kName, ""}}; });
    EXPECT_EQ(dialogs.titledTexts(), Lines{});
    EXPECT_EQ(controller.session().currentPage, 1);

    const Lines jobs = s_queue->waitForJobs(1, kJobWait);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(PageWords(jobs[0]), (Lines{"Header 2 Bravo one", "Header 3 Charlie one"}));
}

TEST_F(CupsPrintTest, PrinterThatDoesNotExistEndsTheJobWithAMessage) {
    printer.name = "tyx-no-such-queue";
    printing.printWholeReport();
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<169>: <428> tyx-no-such-queue"});
    EXPECT_EQ(s_queue->arrivedJobs(), Lines{});
}

TEST_F(CupsPrintTest, QueueRefusingJobsEndsTheJobWithTheSpoolersWords) {
    // The queue is made to accept again before any assertion runs, so a failure here cannot leave
    // it refusing jobs for later tests.
    ASSERT_EQ(RunProgram({"cupsreject", CupsQueue::kName}).exitCode, 0);
    printing.printWholeReport();
    RunProgram({"cupsaccept", CupsQueue::kName});

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "<169>");
    EXPECT_NE(dialogs.shown[0].text.find("not accepting jobs"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(s_queue->arrivedJobs(), Lines{});
}

// A printer's paper is kept between jobs, and a printer deleted meanwhile is still told as missing.
TEST_F(CupsPrintTest, PrinterDeletedBetweenJobsIsToldAsMissing) {
    const std::string gone = "tyx-test-gone";
    // A second raw queue on the same backend writes into this test's folder, not into s_queue's
    // jobs folder.
    ASSERT_EQ(
        RunProgram({"lpadmin", "-p", gone, "-E", "-v", "tyxfile:" + folder.path(), "-m", "raw"}).exitCode, 0);
    DocumentSetup setup;
    setup.destination.printer = gone;
    setup.title = "gone";
    // The first failing step's status is returned as is; otherwise endDocument decides the
    // outcome.
    const auto printOnePage = [&] {
        if (const PrinterStatus started = printers.startDocument(setup); !started.ok())
            return started;
        printers.surface().printText("One");
        return printers.endDocument();
    };
    const PrinterStatus first = printOnePage();
    RunProgram({"lpadmin", "-x", gone});
    const PrinterStatus second = printOnePage();

    EXPECT_TRUE(first.ok()) << first.detail;
    EXPECT_EQ(second.failure, PrinterFailure::PrinterInformation) << second.detail;
    EXPECT_EQ(second.detail, gone);
}

TEST_F(CupsPrintTest, SchedulerNotRunningEndsTheJobWithAMessage) {
    // Stopping a cupsd that was running before the test would stop the machine's own printing.
    if (!s_queue->schedulerStartedHere())
        GTEST_SKIP() << "cupsd was running before the test; only a cupsd the test started may be stopped";
    s_queue->stopScheduler();
    printing.printWholeReport();
    // The scheduler is restarted before the assertions, so later tests find it running even when
    // one of them fails.
    const bool restarted = s_queue->startScheduler();

    EXPECT_EQ(dialogs.titledTexts(), Lines{"<169>: <130>\n\ntyx-test"});
    EXPECT_TRUE(restarted);
}

} // namespace
} // namespace tyx::test
