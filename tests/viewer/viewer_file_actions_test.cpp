/*
 * Exercises ViewerFileActions against recording fakes. A ViewerController opens a report written
 * into a temporary folder. Each test then queues file-dialog answers, dialog replies, or printer
 * and mailer outcomes before calling saveReport, exportReport, sendByMail or openFile. Every
 * message text is replaced by its own number in angle brackets, so expected strings show which
 * messages appeared and in what order without depending on wording. The filter number given with a
 * file answer picks, counting from one, an entry of the save filter list: report copy, packed
 * report, picture or PDF.
 */
#include "common/files.h"
#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_mailer.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_shell.h"
#include "fakes/recording_zip.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/status_view.h"
#include "fakes/test_support.h"
#include "report/load_result.h"
#include "viewer/viewer_controller.h"
#include "viewer/viewer_file_actions.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

// Three pages of six, six and two lines, each line marked for export with two fields.
Lines ThreePages(const std::string& headerKey = "") {
    // The optional header key goes right after these two keys and before [HEADER], so a case can
    // switch a permission off without moving the page lines.
    Lines lines{"REPORT_TITLE=June", "MAXY=1000"};
    if (!headerKey.empty())
        lines.push_back(headerKey);
    lines.insert(lines.end(), {"[HEADER]", "Title", "[DATA]"});
    // Each data line carries L and its number plus one field x, so exporting the first two yields
    // "L1;x" and "L2;x", as the export test expects.
    for (int i = 1; i <= 14; ++i)
        lines.push_back("{E}L" + std::to_string(i) + "{T}x{\\N}");
    return lines;
}

class ViewerFileActionsTest : public testing::Test {
protected:
    void SetUp() override {
        // Every number from zero up to and including kTyxMessageCount becomes its own number in
        // brackets; for example, message 140 reads "<140>".
        for (int number = 0; number <= kTyxMessageCount; ++number)
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
        // The save filters get real text because their order decides what filters 1 to 4 mean;
        // message 156 holds a single text filter.
        ProcessLanguage().set(287, "Report|*.tyx|Packed report|*.tyx|Picture|*.png;*.bmp|PDF|*.pdf");
        ProcessLanguage().set(156, "Text|*.txt");
    }

    // The report is passed as both path and name, and opening must give Shown or the test stops
    // here.
    void open(const Lines& lines) {
        report = reports.write("june.tyx", lines);
        ASSERT_EQ(controller.open(report, report, false), OpenOutcome::Shown);
        actions.setGivenName(report);
        // Statuses recorded while opening are dropped, so each test only sees the ones its own
        // action produced.
        view.statuses.clear();
    }
    // The next file dialog answers name with filter.
    void answer(const std::string& name, int filter = 1) { view.chosenFiles.push_back({name, filter}); }
    // Empty when no dialog was shown; otherwise the latest titled text, which the tests expect as
    // title, colon and text.
    std::string lastMessage() const { return dialogs.shown.empty() ? "" : dialogs.titledTexts().back(); }
    std::string written(const std::string& path) const { return ReadFileBytes(path).value_or("<none>"); }

    test::TemporaryFolder reports;
    test::TemporaryFolder out;
    test::TemporaryFolder temp;
    std::string report;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    test::FixedClock clock;
    test::StatusView view;
    // Members are built in declaration order, so the fakes used by the controller and the actions
    // must stay declared above these two lines.
    ViewerController controller{view, view, dialogs, shell, clock, temp.path()};
    test::RecordingPrinter printers;
    test::RecordingZip zip;
    test::RecordingMailer mailer;
    LoadHooks hooks;
    // The actions share the controller's view and dialogs, so their questions, statuses and
    // messages land in the same recorders.
    ViewerFileActions actions{controller, view, view, {dialogs, printers, zip, mailer, hooks, temp.path()}};
};

// Each case adds one key that forbids the action. The action must show a single error, ask no file
// question and write nothing. The queued answer stays unused, so it is cleared along with the
// shown dialogs before the next case.
TEST_F(ViewerFileActionsTest, SavingAndExportingAreRefusedWhenTheReportForbidsThem) {
    const struct {
        const char* name;
        const char* key;
        void (ViewerFileActions::*action)();
        const char* told;
    } cases[] = {{"save", "SAVE_ALLOWED=N", &ViewerFileActions::saveReport, "<140>: <162>"},
                 {"export", "EXPORT_ALLOWED=N", &ViewerFileActions::exportReport, "<140>: <155>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(ThreePages(c.key));
        answer(out.file("copy.tyx"));
        (actions.*c.action)();
        EXPECT_EQ(dialogs.titledTexts(), Lines{c.told});
        EXPECT_TRUE(view.questions.empty());
        EXPECT_TRUE(out.fileNames().empty());
        dialogs.shown.clear();
        view.chosenFiles.clear();
    }
}

// The target is rewritten as "mine" on each pass. No keeps it and leaves the status empty; Yes
// puts the report's bytes over it and names the target in the status.
TEST_F(ViewerFileActionsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    open(ThreePages());
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        const std::string target = out.writeBytes("keep.tyx", "mine");
        answer(target);
        dialogs.answers = {replace};
        actions.saveReport();
        EXPECT_EQ(dialogs.shown.back().text, target + " <165>");
        EXPECT_EQ(written(target), replace ? written(report) : "mine");
        EXPECT_EQ(view.statusText(), replace ? "<336> " + target : "");
    }
}

TEST_F(ViewerFileActionsTest, ACopyThatWouldLoseItsPictureOffersThePackedReport) {
    reports.writeBytes("logo.png", "png");
    Lines lines = ThreePages();
    // Index 4 falls between Title and [DATA], so the picture line sits in the header section.
    lines.insert(lines.begin() + 4, "{PIC=logo.png}");
    open(lines);
    const struct {
        const char* name;
        Answer answer;
        bool packed;
        bool copied;
    } cases[] = {{"Yes packs", Answer::Yes, true, false},
                 {"No copies", Answer::No, false, true},
                 {"Cancel writes nothing", Answer::Cancel, false, false}};
    // Yes must make one zip entry, No writes a plain copy equal to the report, and Cancel leaves
    // no file at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = out.file(std::string(c.name) + ".tyx");
        answer(target);
        dialogs.threeWayAnswers = {c.answer};
        // Both answer queues are filled each pass, so the three-way choice alone decides the
        // outcome.
        dialogs.answers = {true}; // the picture may go into the pack
        zip.entries.clear();
        actions.saveReport();
        EXPECT_EQ(dialogs.shown.front().text, "<339>\n\nlogo.png\n\n<346>");
        EXPECT_EQ(zip.entries.size(), c.packed ? 1u : 0u);
        EXPECT_EQ(FileExists(target), c.packed || c.copied);
        if (c.copied) {
            EXPECT_EQ(written(target), written(report));
        }
        dialogs.shown.clear();
    }
}

// With filter 3, a name without an extension gets ".png", while an existing extension is kept as
// typed and picks BMP even in upper case.
TEST_F(ViewerFileActionsTest, ThePagePictureTakesTheFormatOfItsName) {
    open(ThreePages());
    const struct {
        const char* typed;
        const char* written;
        PictureFormat format;
    } cases[] = {{"page", "page.png", PictureFormat::Png},
                 {"page.bmp", "page.bmp", PictureFormat::Bmp},
                 {"PAGE.BMP", "PAGE.BMP", PictureFormat::Bmp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answer(out.file(c.typed), 3);
        actions.saveReport();
        EXPECT_EQ(view.pictureFormats.back(), c.format);
        EXPECT_EQ(written(out.file(c.written)), "picture");
        EXPECT_EQ(view.statusText(), "<336> " + out.file(c.written));
    }

    // With no picture bytes and a failure text set, the save must show the target and that text,
    // and must leave no file behind.
    view.pictureBytes.reset();
    view.pictureFailure = "out of memory";
    answer(out.file("lost.png"), 3);
    actions.saveReport();
    EXPECT_EQ(lastMessage(), "<140>: <337>\n" + out.file("lost.png") + "\nout of memory");
    EXPECT_FALSE(FileExists(out.file("lost.png")));
}

TEST_F(ViewerFileActionsTest, APdfFileHoldsEveryPageAndLeavesThePageOnScreenAsItWas) {
    open(ThreePages());
    // Document and session are both moved to page 2, and a toolbar action is begun, to check what
    // is put back after writing.
    controller.document().locatePage(2, controller.renderContext().renderState);
    controller.session().currentPage = 2;
    controller.beginToolbarAction();
    // Filter 4 adds ".pdf", and all three pages go to that file in one print job of one copy.
    answer(out.file("june"), 4);
    actions.saveReport();
    ASSERT_EQ(printers.printed.size(), 1u);
    EXPECT_EQ(printers.printed[0].setup.destination, (PrintDestination{"", out.file("june.pdf")}));
    EXPECT_EQ(printers.printed[0].setup.copies, 1);
    EXPECT_EQ(printers.printed[0].pages.size(), 3u);
    EXPECT_EQ(view.statusText(), "<336> " + out.file("june.pdf"));
    EXPECT_EQ(controller.session().currentPage, 2);
    EXPECT_TRUE(controller.renderContext().execFlag); // off only while the file was written
}

// A stepsBeforeCancel of 1 lets the progress box cancel after one step, while -1 never cancels;
// the failed case makes the printer report an error at start. Only the start of the message is
// compared.
TEST_F(ViewerFileActionsTest, ACancelledOrFailedPdfIsDiscardedAndTold) {
    open(ThreePages());
    const struct {
        const char* name;
        int stepsBeforeCancel;
        PrinterFailure failure;
        std::string told;
    } cases[] = {{"cancelled", 1, PrinterFailure::None, "<140>: <373>"},
                 {"failed", -1, PrinterFailure::PrinterError, "<140>: <337>\n" + out.file("failed.pdf")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = out.file(std::string(c.name) + ".pdf");
        view.stepsBeforeCancel = c.stepsBeforeCancel;
        printers.startStatus = {c.failure, {}};
        answer(target, 4);
        actions.saveReport();
        EXPECT_TRUE(printers.printed.empty());
        EXPECT_EQ(lastMessage().substr(0, c.told.size()), c.told);
        // Either way the page stays 1 and the status shows only the page text.
        EXPECT_EQ(view.statusText(), "<146> +"); // put back as it was: no file written is named
        EXPECT_EQ(controller.session().currentPage, 1);
    }
    EXPECT_EQ(printers.trace.front(), "start"); // the cancelled job was started, then aborted
    EXPECT_NE(std::find(printers.trace.begin(), printers.trace.end(), "abort"), printers.trace.end());
}

// The plain name gets ".txt"; a folder that does not exist fails with the system error text;
// cancelling at step 0 leaves no file.
TEST_F(ViewerFileActionsTest, ExportWritesTheMarkedLinesOrTellsWhyNot) {
    Lines lines = ThreePages();
    // Past a thousand lines, so that the progress box is asked and can cancel.
    for (int i = 0; i < 1000; ++i)
        lines.push_back("plain");
    open(lines);
    const struct {
        const char* name;
        std::string typed;
        int stepsBeforeCancel;
        std::string told; // "" when written
    } cases[] = {{"written", out.file("items"), -1, ""},
                 {"failed", out.file("missing/items.txt"), -1,
                  "<140>: <338>\n" + out.file("missing/items.txt") + "\nNo such file or directory"},
                 {"cancelled", out.file("cancelled.txt"), 0, "<140>: <374>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        view.stepsBeforeCancel = c.stepsBeforeCancel;
        answer(c.typed);
        actions.exportReport();
        EXPECT_EQ(lastMessage(), c.told);
    }
    // Fields are joined by a semicolon and each line ends with CR LF.
    EXPECT_EQ(written(out.file("items.txt")).substr(0, 12), "L1;x\r\nL2;x\r\n");
    EXPECT_EQ(view.statuses.back(), "<336> " + out.file("items.txt"));
    EXPECT_FALSE(FileExists(out.file("cancelled.txt")));
}

// The subject comes from REPORT_TITLE. Each call packs the report into the temp folder under its
// own file name, so three calls leave three entries named june.tyx.
TEST_F(ViewerFileActionsTest, MailSendsThePackUnderTheReportsNameAndTellsAFailure) {
    open(ThreePages());
    const struct {
        const char* name;
        MailOutcome outcome;
        std::string told;
    } cases[] = {{"composed", {MailResult::Composed, ""}, ""},
                 {"sign-on failed", {MailResult::SignOnFailed, "no mailer"}, "<0>: <317>\nno mailer"},
                 {"send failed", {MailResult::SendFailed, ""}, "<0>: <288>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mailer.outcome = c.outcome;
        actions.sendByMail();
        EXPECT_EQ(mailer.subject, "June");
        EXPECT_EQ(mailer.body, "\r\n\r\n\r\n<268>");
        EXPECT_EQ(mailer.attachment, JoinPath(temp.path(), "june.tyx"));
        EXPECT_EQ(lastMessage(), c.told);
    }
    EXPECT_EQ(zip.entries, Lines(3, "june.tyx"));
}

// A file that cannot be read returns nullopt and keeps the report titled June. The dialog starts
// in the open report's folder, which changes once other.tyx is open.
TEST_F(ViewerFileActionsTest, OpenStartsBesideTheReportAndKeepsItWhenTheFileCannotBeRead) {
    open(ThreePages());
    const std::string gone = out.file("gone.tyx");
    answer(gone);
    EXPECT_EQ(actions.openFile(), std::nullopt);
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0].choice, FileChoice::Open);
    EXPECT_EQ(view.questions[0].folder, reports.path());
    EXPECT_EQ(lastMessage(), "<42>: <41>\n" + gone + "\nNo such file or directory");
    EXPECT_EQ(controller.document().header().reportTitle, "June");

    const std::string other = out.write("other.tyx", {"REPORT_TITLE=July", "[HEADER]", "[DATA]", "x"});
    answer(other);
    EXPECT_EQ(actions.openFile(), other);
    EXPECT_EQ(controller.document().header().reportTitle, "July");
    EXPECT_EQ(actions.openFile(), std::nullopt);         // cancelled
    EXPECT_EQ(view.questions.back().folder, out.path()); // beside the report now open
}

} // namespace
} // namespace tyx
