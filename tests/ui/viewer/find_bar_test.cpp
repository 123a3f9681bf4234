/*
 * Drives a shown viewer window through its find bar and checks scrolling, marking and the result
 * text. Each test opens a generated report of 60 numbered lines in a 700 by 450 window, so the
 * page needs a vertical scroll bar. The word "needle" stands on one chosen line. Recording fakes
 * stand in for the shell, printer, mailer and process starter, and the scripted dialogs record
 * what would be shown. SetUp prepares the temporary folders before building the window. It then
 * shows and activates the window before opening the report, so the focus checks in the tests have
 * an active window to work in.
 */
#include "common/clock.h"
#include "common/language.h"
#include "fakes/no_zip.h"
#include "fakes/recording_mailer.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_process_starter.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "startup/temp_directory.h"
#include "ui/viewer/find_bar.h"
#include "ui/viewer/page_view.h"
#include "ui/viewer/viewer_window.h"
#include "ui/viewer/widget_application.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// One long page of numbered lines; "needle" stands only on the line given.
std::vector<std::string> LongPage(int needleLine) {
    // With these header keys and 60 lines the page is taller than the window, which
    // AMatchLowOnThePageIsScrolledIntoView asserts through the visible vertical bar.
    std::vector<std::string> lines = {"SPACING=200", "MAXY=14000", "[HEADER]", "{S=10}", "[DATA]"};
    for (int i = 1; i <= 60; ++i)
        lines.push_back("{\\N}line " + std::to_string(i) + (i == needleLine ? " needle" : ""));
    lines.push_back("END_OF_FILE");
    return lines;
}

// True when a marking colour of find matches (the current match's, or the others') shows in the page
// view as it is on screen.
bool MatchVisible(PageView& view) {
    // grab renders the widget as it is on screen, so a match scrolled out of view leaves neither
    // colour in the image; the scan stops at the first pixel of either exact colour.
    const QImage shown = view.grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QColor color = shown.pixelColor(x, y);
                color == QColor(255, 255, 0) || color == QColor(255, 150, 0))
                return true;
    return false;
}

class FindBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount);
    }
    void SetUp() override {
        SetTempDirectory(temp.path());
        EnsureTempDirectories(temp.path());
        // write returns the path of the written report, which is also used as the name the window
        // displays.
        startup.commandLine.documentPath = reports.write("low.tyx", LongPage(58));
        startup.commandLine.displayName = startup.commandLine.documentPath;
        window = std::make_unique<ViewerWindow>(
            startup, ViewerServices{dialogs, shell, clock, printers, zip, mailer, processes, temp.path()});
        window->resize(700, 450);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(window->openInitialReport(), OpenOutcome::Shown);
    }
    void findFromBar(const char* text) {
        // The action opens the bar and puts the focus in its field, which the escape test asserts;
        // the typed keys therefore land there, and Return starts the search.
        window->runToolbarAction("findtext");
        QTest::keyClicks(window->findBar()->textField(), text);
        QTest::keyClick(window->findBar()->textField(), Qt::Key_Return);
    }

    test::TemporaryFolder temp;
    test::TemporaryFolder reports;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    SystemClock clock;
    test::RecordingPrinter printers;
    test::NoZip zip;
    test::RecordingMailer mailer;
    test::RecordingProcessStarter processes;
    StartupState startup;
    std::unique_ptr<ViewerWindow> window;
};

TEST_F(FindBarTest, AMatchLowOnThePageIsScrolledIntoView) {
    PageView& view = *window->pageView();
    ASSERT_TRUE(view.verticalBar()->isVisible());
    EXPECT_EQ(view.verticalBar()->value(), 0);
    findFromBar("needle");
    EXPECT_GT(view.verticalBar()->value(), 0);
    EXPECT_TRUE(MatchVisible(view));
    // The count of the whole report follows once the idle window has counted it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findBar()->resultText() == QStringLiteral("1 of 1"); }));
}

TEST_F(FindBarTest, EscapeClosesTheBarAndOpeningAnotherReportClearsTheMarks) {
    findFromBar("needle");
    ASSERT_TRUE(window->findBar()->isVisible());
    EXPECT_TRUE(window->findBar()->textField()->hasFocus());
    // Escape must hide the bar, return the focus to the page view, clear the marks and empty the
    // result text.
    QTest::keyClick(window->findBar()->textField(), Qt::Key_Escape);
    EXPECT_FALSE(window->findBar()->isVisible());
    EXPECT_TRUE(window->pageView()->hasFocus());
    EXPECT_FALSE(MatchVisible(*window->pageView()));
    EXPECT_TRUE(window->findBar()->resultText().isEmpty());

    const std::string other = reports.write("other.tyx", LongPage(1));
    // Replaces the file dialog so "abrir" opens the other report without asking; the lambda
    // ignores the choice kind and the pointer it is given.
    window->setFileChooser([other](ViewerWindow::FileChoice, int*) { return QString::fromStdString(other); });
    window->runToolbarAction("abrir");
    EXPECT_FALSE(MatchVisible(*window->pageView()));
    EXPECT_TRUE(window->findBar()->resultText().isEmpty());
}

TEST_F(FindBarTest, NothingFoundIsToldInTheBar) {
    // The word is on no line of the page, so the search runs to the report's end.
    findFromBar("absent");
    // Without FIND_WRAP the search ended at the report's end, and says so.
    EXPECT_EQ(window->findBar()->resultText().toStdString(), Message(Msg::TextNotFoundFromPage));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace tyx
