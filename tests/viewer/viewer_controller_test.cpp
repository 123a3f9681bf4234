#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_shell.h"
#include "fakes/recording_surface.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "render/screen_renderer.h"
#include "viewer/viewer_controller.h"

#include <functional>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using namespace std::string_literals;

// Draws pages through the screen renderer on a recording surface and remembers what it was asked.
class RecordingView : public ViewerView, public ViewerPrompts {
public:
    ViewerController* controller = nullptr;
    std::vector<int> drawnPages;
    std::vector<std::string> drawnTexts; // texts of the last page drawn
    std::string status;
    double zoom = 1;
    std::optional<std::string> pageAnswer;

    void drawPage(int page) override {
        drawnPages.push_back(page);
        test::RecordingSurface surface;
        ScreenRenderer renderer(surface, controller->renderContext().renderState,
                                controller->renderContext());
        controller->document().renderPage(page, renderer);
        drawnTexts = surface.texts();
    }
    bool setZoom(double factor) override {
        zoom = factor;
        return true;
    }
    void resetScroll() override {}
    void resetSurface() override {}
    void setStatusText(const std::string& text) override { status = text; }
    void passStatusLater() override { ++statusPassings; }
    int statusPassings = 0;
    void setBusy(bool) override {}
    void setCaption(const std::string&) override {}
    void updateToolbar() override {}
    std::optional<std::string> askPage() override { return pageAnswer; }
    // Asked only by the file actions, never by the controller.
    std::optional<std::string> pagePicture(PictureFormat, std::string&) override { return std::nullopt; }
    std::optional<ChosenFile> chooseFile(const FileQuestion&) override { return std::nullopt; }
    void withProgress(const std::function<void(const WorkStep&)>& work) override {
        work([](int, int, const std::string&) { return true; });
    }
};

// A report of three pages: six lines a page, the last page four lines; "needle" only on page 2 and an
// EXEC on page 1.
// Page 1 holds the EXEC line and lines 1-6, page 2 lines 7-12, page 3 lines 13-15.
std::vector<std::string> ThreePageReport() {
    std::vector<std::string> lines = {"SPACING=200", "MAXY=1000", "[HEADER]",
                                      "{S=10}",      "[DATA]",    "{EXEC=calc,ALWAYS}"};
    for (int i = 1; i <= 15; ++i)
        lines.push_back("{\\N}line " + std::to_string(i) + (i == 8 ? " needle" : ""));
    lines.push_back("END_OF_FILE");
    return lines;
}

class ViewerControllerTest : public testing::Test {
protected:
    void SetUp() override {
        for (int n : {41, 136, 143, 145, 146, 151, 152, 167, 280, 324, 325, 327, 328})
            ProcessLanguage().set(n, std::string("m").append(std::to_string(n)));
        ProcessLanguage().set(151, "Page");
        ProcessLanguage().set(152, "of");
        view.controller = &controller;
        report = folder.write("three.tyx", ThreePageReport());
    }
    void openReport() { ASSERT_EQ(controller.open(report, "three.tyx", false), OpenOutcome::Shown); }
    void click(void (ViewerController::*action)()) {
        controller.beginToolbarAction();
        (controller.*action)();
    }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    test::FixedClock clock;
    RecordingView view;
    ViewerController controller{view, view, dialogs, shell, clock, folder.path()};
    std::string report;
};

TEST_F(ViewerControllerTest, PagesForwardToTheEndAndBackWithClamps) {
    openReport();
    EXPECT_EQ(view.drawnPages, std::vector<int>{1});
    EXPECT_EQ(view.status, "m146 +");
    click(&ViewerController::nextPage);
    EXPECT_EQ(view.status, "Page 2 of +");
    EXPECT_EQ(view.drawnTexts.front(), "line 7");
    click(&ViewerController::nextPage);
    EXPECT_EQ(view.status, "Page 3 of 3");
    click(&ViewerController::nextPage);
    EXPECT_EQ(view.drawnPages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(controller.session().currentPage, 3);
    click(&ViewerController::firstPage);
    click(&ViewerController::previousPage);
    EXPECT_EQ(view.drawnPages, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(controller.session().currentPage, 1);
}

TEST_F(ViewerControllerTest, CountsThePagesAheadWithoutLeavingThePageOnScreen) {
    openReport();
    EXPECT_FALSE(controller.countPagesAhead());
    EXPECT_EQ(view.status, "Page 1 of 3");
    EXPECT_EQ(view.drawnPages, std::vector<int>{1});
    click(&ViewerController::nextPage);
    EXPECT_EQ(view.status, "Page 2 of 3");
    EXPECT_EQ(view.drawnTexts.front(), "line 7");
}

// Once the count is known, a text that told the page count shows it; any other text stays. A text put
// back after a zoom is still the one it was.
TEST_F(ViewerControllerTest, CountingThePagesAheadRefreshesOnlyATextThatToldTheCount) {
    struct Case {
        const char* name;
        std::function<void(ViewerController&)> before;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"loaded text", [](ViewerController&) {}, "Page 1 of 3"},
        {"after a zoom", [](ViewerController& c) { c.zoomStep(true); }, "Page 1 of 3"},
        {"another text", [](ViewerController& c) { c.status().show("m336 saved.tyx"); }, "m336 saved.tyx"},
        {"another text after a zoom",
         [](ViewerController& c) {
             c.status().show("m336 saved.tyx");
             c.zoomStep(false);
         },
         "m336 saved.tyx"},
    };
    for (const Case& c : cases) {
        openReport();
        c.before(controller);
        EXPECT_FALSE(controller.countPagesAhead()) << c.name;
        EXPECT_EQ(view.status, c.shown) << c.name;
    }
}

TEST_F(ViewerControllerTest, LastPageScansToTheEndThenDrawsIt) {
    openReport();
    click(&ViewerController::lastPage);
    EXPECT_EQ(view.drawnPages, (std::vector<int>{1, 3}));
    EXPECT_EQ(view.status, "Page 3 of 3");
}

// Without FIND_WRAP a search ends at the end of the report (the beginning, backwards); with it, it goes
// round to where it started.
TEST_F(ViewerControllerTest, FindGoesOnPastTheMarkedPageAndRoundTheEndOnlyWhenAsked) {
    struct Case {
        int startPage;
        FindRequest request;
        bool repeated;  // the same search run once before, from startPage
        bool goesRound; // FIND_WRAP=Y
        FindOutcome outcome;
        int pageShown;
    };
    const Case cases[] = {
        {1, {"NEEDLE", false, false, false}, false, false, FindOutcome::Found, 2},
        {1, {"needle", false, false, false}, true, false, FindOutcome::NotFoundToTheEnd, 2},
        {1, {"needle", false, false, false}, true, true, FindOutcome::FoundAfterWrapping, 2},
        {3, {"needle", false, false, false}, false, false, FindOutcome::NotFoundToTheEnd, 3},
        {3, {"needle", false, false, false}, false, true, FindOutcome::FoundAfterWrapping, 2},
        {3, {"needle", false, false, true}, false, false, FindOutcome::Found, 2},
        {1, {"needle", false, false, true}, false, false, FindOutcome::NotFound, 1},
        {1, {"needle", false, false, true}, false, true, FindOutcome::FoundAfterWrapping, 2},
        {3, {"needle", false, true, false}, false, false, FindOutcome::Found, 2},
        {3, {"NEEDLE", true, false, false}, false, true, FindOutcome::NotFound, 3},
    };
    for (const Case& c : cases) {
        openReport();
        controller.setFindGoesRound(c.goesRound);
        view.pageAnswer = std::to_string(c.startPage);
        controller.goToPage();
        if (c.repeated)
            controller.find(c.request);
        const FindResult result = controller.find(c.request);
        const bool found = c.outcome == FindOutcome::Found || c.outcome == FindOutcome::FoundAfterWrapping;
        EXPECT_EQ(result.outcome, c.outcome)
            << c.request.text << " from " << c.startPage << " " << c.goesRound;
        EXPECT_EQ(controller.session().currentPage, c.pageShown) << c.request.text;
        EXPECT_EQ(result.matchingLines, found ? 1 : 0);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(ViewerControllerTest, FindFromPageOneStopsOnThePageHoldingTheTextWhetherPagesAreCountedOrNot) {
    // The last line of a page (the one that passes MAXY), the first line of a page, the report's last
    // line, a header line that every page holds, and a command's own text.
    const std::pair<std::string, int> cases[] = {
        {"line 6", 1}, {"line 12", 2}, {"line 13", 3}, {"line 15", 3}, {"{s=10}", 1}, {"exec=calc", 1},
    };
    for (const bool counted : {false, true}) {
        for (const auto& [text, page] : cases) {
            openReport();
            if (counted)
                while (controller.countPagesAhead()) {
                }
            const FindResult result = controller.find({text, false, true, false});
            EXPECT_EQ(result.outcome, FindOutcome::Found) << text << (counted ? ", counted" : "");
            EXPECT_EQ(controller.session().currentPage, page) << text << (counted ? ", counted" : "");
            EXPECT_EQ(result.matchingLines, 1) << text;
        }
    }
}

// "needle" on lines 2 and 4 (page 1), 8 (page 2), 13 and 14 (page 3) of the three-page layout.
std::vector<std::string> ManyNeedlesReport() {
    std::vector<std::string> lines = {"SPACING=200", "MAXY=1000", "[HEADER]", "{S=10}", "[DATA]", "{S=10}"};
    for (int i = 1; i <= 15; ++i)
        lines.push_back("{\\N}line " + std::to_string(i) +
                        (i == 2 || i == 4 || i == 8 || i == 13 || i == 14 ? " needle" : ""));
    lines.push_back("END_OF_FILE");
    return lines;
}

// Find goes match by match, across pages and round the end; the bar's count covers the whole report
// once counted in the background, and shows "+" until then.
TEST_F(ViewerControllerTest, FindGoesMatchByMatchAcrossPagesAndCountsTheWholeReport) {
    ProcessLanguage().set(366, "round");
    ASSERT_EQ(controller.open(folder.write("many.tyx", ManyNeedlesReport()), "many.tyx", false),
              OpenOutcome::Shown);
    controller.setFindGoesRound(true);
    EXPECT_EQ(controller.find({"needle"}).outcome, FindOutcome::Found);
    EXPECT_EQ(controller.findPositionText(), "1 of 2+"); // page 1 counted on the way
    while (controller.countFindAhead()) {
    }
    EXPECT_EQ(controller.session().currentPage, 1); // counting leaves the page on screen
    EXPECT_EQ(controller.findPositionText(), "1 of 5");

    struct Move {
        bool backward;
        FindOutcome outcome;
        int page;
        long long line; // the current match among the page's matching lines
        std::string position;
    };
    const Move moves[] = {
        {false, FindOutcome::Found, 1, 1, "2 of 5"},
        {false, FindOutcome::Found, 2, 0, "3 of 5"},
        {false, FindOutcome::Found, 3, 0, "4 of 5"},
        {false, FindOutcome::Found, 3, 1, "5 of 5"},
        {false, FindOutcome::FoundAfterWrapping, 1, 0, "1 of 5 - round"},
        {true, FindOutcome::FoundAfterWrapping, 3, 1, "5 of 5 - round"},
        {true, FindOutcome::Found, 3, 0, "4 of 5"},
        {true, FindOutcome::Found, 2, 0, "3 of 5"},
    };
    for (const Move& move : moves) {
        const FindResult result = controller.find({"needle", false, false, move.backward});
        EXPECT_EQ(result.outcome, move.outcome) << move.position;
        EXPECT_EQ(controller.session().currentPage, move.page) << move.position;
        EXPECT_EQ(view.drawnPages.back(), move.page) << move.position;
        EXPECT_EQ(controller.renderContext().matchPage, move.page) << move.position;
        EXPECT_EQ(controller.renderContext().matchLine, move.line) << move.position;
        EXPECT_EQ(controller.findPositionText(), move.position);
    }

    // Without going round, the last match is followed by the message as before.
    controller.setFindGoesRound(false);
    controller.find({"needle", false, true, false});
    for (int i = 0; i < 4; ++i)
        controller.find({"needle"});
    EXPECT_EQ(controller.findPositionText(), "5 of 5");
    EXPECT_EQ(controller.find({"needle"}).outcome, FindOutcome::NotFoundToTheEnd);
    EXPECT_EQ(controller.session().currentPage, 3);

    // Closing the find forgets it: no marks on the page redrawn, no position.
    controller.clearFind();
    EXPECT_EQ(controller.renderContext().findText, "");
    EXPECT_EQ(controller.findPositionText(), "");
    EXPECT_FALSE(controller.countFindAhead());
}

TEST_F(ViewerControllerTest, ThePageBoxShowsThePageAndGoesToTheTypedOne) {
    openReport();
    EXPECT_EQ(controller.pageBoxText(), "1 / 2+");
    controller.zoomStep(true);
    controller.goToPageBoxText("3 / 2+");
    EXPECT_EQ(controller.pageBoxText(), "3 / 3");
    EXPECT_EQ(controller.zoom(), 1.2); // the box keeps the zoom
    controller.goToPageBoxText("9");
    EXPECT_EQ(dialogs.shown.back().text, "m167 3");
    controller.goToPageBoxText("2");
    EXPECT_EQ(controller.pageBoxText(), "2 / 3");
}

TEST_F(ViewerControllerTest, CancelledFindKeepsThePageOnScreen) {
    openReport();
    std::vector<int> measured;
    const FindResult result = controller.find({"absent"}, [&](int page) {
        measured.push_back(page);
        return false;
    });
    EXPECT_EQ(result.outcome, FindOutcome::Cancelled);
    EXPECT_EQ(measured, std::vector<int>{1});
    EXPECT_EQ(controller.session().currentPage, 1);
    EXPECT_EQ(view.drawnPages, std::vector<int>{1});
}

TEST_F(ViewerControllerTest, CancelWhileABackwardFindCountsThePagesStopsTheCounting) {
    openReport();
    controller.setFindGoesRound(true);
    std::vector<int> measured;
    // Page 1 is searched first, which locates page 2; the wrap counts on from page 2.
    const FindResult result = controller.find({"needle", false, false, true}, [&](int page) {
        measured.push_back(page);
        return measured.size() < 2;
    });
    EXPECT_EQ(result.outcome, FindOutcome::Cancelled);
    EXPECT_EQ(measured, (std::vector<int>{1, 2}));
    EXPECT_EQ(controller.document().pageCount(), 0);
    EXPECT_EQ(controller.session().currentPage, 1);
    EXPECT_EQ(view.drawnPages, std::vector<int>{1});
}

TEST_F(ViewerControllerTest, OpeningAReportClearsTheMarkedMatches) {
    openReport();
    controller.find({"needle"});
    EXPECT_EQ(controller.renderContext().findText, "needle");
    openReport();
    EXPECT_EQ(controller.renderContext().findText, "");
}

TEST_F(ViewerControllerTest, GoToPageBeyondTheEndStopsAtTheLastPage) {
    openReport();
    view.pageAnswer = "50";
    click(&ViewerController::goToPage);
    EXPECT_EQ(view.drawnPages.back(), 3);
    EXPECT_EQ(controller.document().pageCountText(), "3");
    click(&ViewerController::goToPage);
    EXPECT_EQ(dialogs.shown.back().text, "m167 3");
    view.pageAnswer = "abc";
    click(&ViewerController::goToPage);
    EXPECT_EQ(view.drawnPages.back(), 3);
    EXPECT_EQ(view.zoom, 1);
}

// Refused page numbers leave the page on screen drawn, current and at its zoom; paging goes on from it.
TEST_F(ViewerControllerTest, GoToPageRefusedKeepsThePageOnScreen) {
    const struct {
        const char* typed;
        std::vector<std::string> told;
    } cases[] = {{"99", {"m167 3"}}, {"20001", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openReport();
        click(&ViewerController::lastPage);
        click(&ViewerController::firstPage);
        controller.zoomStep(true);
        const std::vector<int> drawn = view.drawnPages;
        dialogs.shown.clear();
        view.pageAnswer = c.typed;
        click(&ViewerController::goToPage);
        std::vector<std::string> told;
        for (const auto& box : dialogs.shown)
            told.push_back(box.text);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(view.drawnPages, drawn);
        EXPECT_DOUBLE_EQ(view.zoom, 1.2);
        EXPECT_EQ(view.status, "Page 1 of 3");
        click(&ViewerController::nextPage);
        EXPECT_EQ(view.drawnPages.back(), 2);
        EXPECT_EQ(view.status, "Page 2 of 3");
    }
}

// A file that cannot be opened while a report is open is refused, naming the file; the report stays
// open on its page and pages on.
TEST_F(ViewerControllerTest, OpeningAnotherFileThatIsNoReportKeepsTheOpenReport) {
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\nmore\nlines\n"s, "m325"},
        {"nodata.tyx", "[HEADER]\n{S=10}\nline\n"s, "m327"},
        {"binary.bin", "\0\1\2\3\4\5\6\7\10\11\12"s, "m324"},
        {"short.tyx", "[DATA]\n"s, "m136"},
        {"wide.tyx", "[HEADER]\n[DATA]\n" + std::string(501, 'x') + "\n", "m328"},
    };
    openReport();
    click(&ViewerController::nextPage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = folder.writeBytes(c.name, c.bytes);
        const std::size_t drawn = view.drawnPages.size();
        EXPECT_EQ(controller.openInstead(bad, bad), OpenOutcome::Refused);
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().text, c.message + "\n" + bad);
        EXPECT_TRUE(controller.hasReport());
        EXPECT_EQ(controller.session().currentPage, 2);
        EXPECT_EQ(view.drawnPages.size(), drawn);
        EXPECT_EQ(view.status, "Page 2 of +");
    }
    click(&ViewerController::nextPage);
    EXPECT_EQ(view.drawnTexts.front(), "line 13");
}

TEST_F(ViewerControllerTest, AMissingReportAtStartUpIsToldWithItsPathAndReasonAndEndsTheProgram) {
    EXPECT_EQ(controller.open(folder.file("gone"), "gone.tyx", false), OpenOutcome::EndProgram);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The system's reason follows the path.
    EXPECT_NE(dialogs.shown[0].text.find("m41\n" + folder.file("gone.tyx") + "\nNo such file or directory\n"),
              std::string::npos);
    EXPECT_TRUE(view.drawnPages.empty());
}

// At start-up a file that is no report is told without its name; the program ends unless the file
// merely holds nothing to show.
TEST_F(ViewerControllerTest, AFileThatIsNoReportAtStartUpIsToldAndEndsTheProgramOrShowsNothing) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> told;
        OpenOutcome outcome;
    } cases[] = {
        {"nodata.tyx", "[HEADER]\n{S=10}\nline\n"s, {"m143"}, OpenOutcome::EndProgram},
        {"wide.tyx", "[HEADER]\n[DATA]\n" + std::string(501, 'x') + "\n", {"m145"}, OpenOutcome::EndProgram},
        {"short.tyx", "[DATA]\n"s, {"m136"}, OpenOutcome::NothingShown},
        {"one.tyx", "[HEADER][DATA] one line\r\n"s, {}, OpenOutcome::NothingShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        EXPECT_EQ(controller.open(folder.writeBytes(c.name, c.bytes), c.name, false), c.outcome);
        std::vector<std::string> told;
        for (const auto& box : dialogs.shown)
            told.push_back(box.text);
        EXPECT_EQ(told, c.told);
        EXPECT_FALSE(controller.hasReport());
        EXPECT_TRUE(view.drawnPages.empty());
    }
}

// Zooming, going to the next match of the page on screen and closing the find redraw that page.
TEST_F(ViewerControllerTest, RedrawsOfThePageOnScreenNeverRunExecAgain) {
    dialogs.answers = {true};
    openReport();
    EXPECT_TRUE(shell.opened.empty()); // opening is no toolbar action
    click(&ViewerController::firstPage);
    EXPECT_EQ(shell.opened.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        controller.beginToolbarAction();
        controller.zoomStep(true);
    }
    EXPECT_DOUBLE_EQ(controller.zoom(), 3.0);
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(view.drawnPages.size(), 7u); // the load, page 1 again and five zoom redraws

    controller.beginToolbarAction();
    controller.find({"line"}); // page 1 shown by a toolbar action, as paging to it would
    const std::size_t runs = shell.opened.size();
    controller.beginToolbarAction();
    ASSERT_EQ(controller.find({"line"}).outcome, FindOutcome::Found);
    EXPECT_EQ(controller.renderContext().matchLine, 1);
    controller.clearFind();
    EXPECT_EQ(shell.opened.size(), runs);
    EXPECT_EQ(view.drawnPages.size(), 10u);
}

TEST_F(ViewerControllerTest, ExecAsksOncePerOpenedReportAndNoRunsNothing) {
    ProcessLanguage().set(360, "Run?");
    openReport();
    click(&ViewerController::firstPage);
    click(&ViewerController::firstPage);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Run?\n\ncalc\n"), std::string::npos);
    openReport();
    click(&ViewerController::firstPage);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(ViewerControllerTest, TimeFieldsShowTheTimeTheReportWasOpened) {
    report = folder.write("time.tyx", {"[HEADER]", "[DATA]", "{SECOND}", "END_OF_FILE"});
    openReport();
    EXPECT_EQ(view.drawnTexts, std::vector<std::string>{"3"});
    clock.time.second = 40;
    click(&ViewerController::firstPage);
    controller.beginToolbarAction();
    controller.zoomStep(true);
    EXPECT_EQ(view.drawnPages.size(), 3u);
    EXPECT_EQ(view.drawnTexts, std::vector<std::string>{"3"});
    openReport();
    EXPECT_EQ(view.drawnTexts, std::vector<std::string>{"40"});
}

TEST_F(ViewerControllerTest, AnActionsResultGivesWayToThePageButNotWhatCameAfterIt) {
    openReport();
    controller.status().showResult("Saved to /tmp/x.pdf");
    EXPECT_EQ(view.statusPassings, 1);
    controller.statusPassed();
    EXPECT_EQ(view.status, controller.pageStatusText());

    // What was shown after a result stays when the result's time is up.
    controller.status().showResult("Sent 3 pages to Office");
    controller.status().show("Printing page 2 of 3");
    controller.statusPassed();
    EXPECT_EQ(view.status, "Printing page 2 of 3");
    EXPECT_EQ(view.statusPassings, 2);
}

TEST_F(ViewerControllerTest, WithoutAReportNavigationDoesNothing) {
    click(&ViewerController::nextPage);
    click(&ViewerController::lastPage);
    EXPECT_EQ(controller.find({"needle"}).outcome, FindOutcome::NotFound);
    EXPECT_TRUE(view.drawnPages.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace tyx
