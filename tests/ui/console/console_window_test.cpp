#include "common/language.h"
#include "fakes/fake_print_server_parts.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "server/print_server.h"
#include "startup/startup.h"
#include "ui/console/console_window.h"
#include "ui/viewer/widget_application.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace tyx {
namespace {

std::string Cell(QTreeWidget* list, int row, int column) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? item->text(column).toStdString() : "<no row " + std::to_string(row) + ">";
}

// A console window shown with the queue closed, without a tray, on a server of fakes.
class ConsoleWindowTest : public testing::Test {
protected:
    static StartupState VisibleConsole(const std::string& queue) {
        test::EnsureWidgetApplication();
        for (int number = 0; number <= kTyxMessageCount; ++number)
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
        StartupState state;
        state.commandLine.mode = StartMode::Console;
        state.commandLine.consoleStartHidden = false;
        state.commandLine.trayIconOff = true;
        state.queuePath = queue;
        state.settings.set("PRINT_TYX", "Y");
        return state;
    }

    test::TemporaryFolder folder;
    StartupState state = VisibleConsole(folder.path());
    test::FakePrintServerServices outside;
    test::FakePrintServerParts parts;
    test::ScriptedDialogs dialogs;
    PrintServer server{state, outside.services(), parts.factories()};
    std::vector<std::string> previewed; // the files the viewer was asked to show
    ConsoleWindow window{state,
                         server,
                         {dialogs, outside.processes, outside.clock, outside.printer, folder.path(),
                          [this](const Settings&, const std::string& path) { previewed.push_back(path); }}};

    // Runs a pass to its end and reads the counts again, as the timers would.
    void runPass() {
        while (parts.timers.at(0)->fire() && parts.timers.at(0)->interval() == 0) {
        }
        parts.timers.at(4)->fire();
    }
    void choose(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
    template <typename T> T* child(const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
};

// The window shows what the server does: it never drives the queue itself.
TEST_F(ConsoleWindowTest, TheViewFollowsTheServer) {
    ASSERT_TRUE(window.bringUp());
    auto* held = window.findChild<QTreeWidget*>("heldReports");
    auto* jobs = window.findChild<QTreeWidget*>("jobs");
    ASSERT_TRUE(held && jobs);
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(),
              Message(Msg::QueueClosedReleasedReportsWait));

    folder.write("C.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("G.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    outside.printer.endStatus.jobId = 42;
    QPushButton* openClose = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == "<80>")
            openClose = button;
    ASSERT_TRUE(openClose);
    openClose->click();
    EXPECT_EQ(openClose->text().toStdString(), "<81>");
    while (parts.timers.at(0)->fire() && parts.timers.at(0)->interval() == 0) {
    }                                        // the pass, a report a turn
    ASSERT_TRUE(parts.timers.at(4)->fire()); // the counts are read again once the pass is over

    EXPECT_EQ(Cell(held, 0, 0), "C.TY");
    EXPECT_EQ(Cell(held, 0, 1), Message(Msg::HeldPrinterNotInstalled) + ": NOSUCHPRINTER");
    ASSERT_EQ(jobs->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(jobs, 0, 1), "printed"); // newest first
    EXPECT_EQ(Cell(jobs, 0, 2), "G.TYX");
    EXPECT_EQ(Cell(jobs, 0, 4), "Office (<426> 42)"); // the printer, with the number its job got
    EXPECT_EQ(Cell(jobs, 1, 1), "held");
    EXPECT_EQ(Cell(jobs, 1, 4), "");
    EXPECT_NE(
        window.statusBar()->currentMessage().toStdString().find(Message(Msg::ReportNamesPrinterNotInstalled)),
        std::string::npos);

    // Empty asks first, and says how many reports go.
    QPushButton* emptyHeld = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == "<77>" && !emptyHeld)
            emptyHeld = button;
    ASSERT_TRUE(emptyHeld);
    dialogs.answers = {false};
    emptyHeld->click();
    EXPECT_EQ(held->topLevelItemCount(), 1);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text,
              Message(Msg::ReportsToDelete) + " 1\n\n" + Message(Msg::DeleteThemCannotBeUndone));
    dialogs.answers = {true};
    emptyHeld->click();
    EXPECT_EQ(held->topLevelItemCount(), 0);
    EXPECT_FALSE(emptyHeld->isEnabled());
}

// A held report is released, opened and deleted from the window's own list, each through the server's
// actions, so each is in the job log with the window as its origin.
TEST_F(ConsoleWindowTest, HeldReportsAreReleasedOpenedAndDeletedFromTheList) {
    folder.write("A.TY", {"[HEADER]", "[DATA]", "A", "END_OF_FILE"});
    folder.write("B.TY", {"[HEADER]", "[DATA]", "B", "END_OF_FILE"});
    ASSERT_TRUE(window.bringUp());
    auto* held = child<QTreeWidget>("heldReports");
    auto* jobs = child<QTreeWidget>("jobs");
    auto* release = child<QPushButton>("releaseHeld");
    auto* open = child<QPushButton>("openHeld");
    auto* remove = child<QPushButton>("deleteHeld");
    ASSERT_TRUE(held && jobs && release && open && remove);
    ASSERT_EQ(held->topLevelItemCount(), 2);
    EXPECT_FALSE(release->isEnabled()) << "nothing chosen yet";
    auto* where = child<QLabel>("serverPlace");
    ASSERT_TRUE(where);
    EXPECT_TRUE(where->text().startsWith(QString::fromStdString("<24> " + folder.path() + "    <434> 1001")))
        << where->text().toStdString();

    choose(held, 1);
    folder.write("C.TY", {"[HEADER]", "[DATA]", "C", "END_OF_FILE"});
    parts.watch->changed();
    ASSERT_TRUE(parts.timers.at(4)->fire()); // the list is read again
    ASSERT_EQ(held->topLevelItemCount(), 3);
    ASSERT_TRUE(open->isEnabled()) << "still chosen";
    open->click();
    EXPECT_EQ(previewed, (std::vector<std::string>{folder.file("B.TY")}));

    release->click();
    EXPECT_EQ(folder.fileNames(),
              (std::vector<std::string>{".tyx-queue.lock", "A.TY", "B.TYX", "C.TY", "tyx-jobs.log"}));
    ASSERT_EQ(held->topLevelItemCount(), 2);
    EXPECT_FALSE(release->isEnabled()) << "the chosen report has gone";
    EXPECT_EQ(Cell(jobs, 0, 1) + " " + Cell(jobs, 0, 2) + " " + Cell(jobs, 0, 3), "released B.TY window");

    choose(held, 0);
    dialogs.answers = {false};
    remove->click();
    EXPECT_EQ(held->topLevelItemCount(), 2);
    EXPECT_EQ(dialogs.shown.back().text, "A.TY\n\n" + Message(Msg::DeleteThisReportCannotBeUndone));
    dialogs.answers = {true};
    remove->click();
    EXPECT_EQ(held->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(jobs, 0, 1) + " " + Cell(jobs, 0, 2), "deleted A.TY");
}

// The job list shows the lines of the chosen result whose report name holds the search text.
TEST_F(ConsoleWindowTest, TheJobListIsFilteredByResultAndName) {
    folder.write("INVOICE.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("ORDER.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("LATE.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_TRUE(window.bringUp());
    server.setQueueOpen(true);
    runPass();
    auto* jobs = child<QTreeWidget>("jobs");
    auto* result = child<QComboBox>("jobResult");
    auto* search = child<QLineEdit>("jobSearch");
    ASSERT_TRUE(jobs && result && search);
    const auto shown = [jobs] {
        std::vector<std::string> names;
        for (int row = 0; row < jobs->topLevelItemCount(); ++row)
            if (!jobs->topLevelItem(row)->isHidden())
                names.push_back(Cell(jobs, row, 2));
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"INVOICE.TYX", "LATE.TYX", "ORDER.TYX"}));
    result->setCurrentText("printed");
    EXPECT_EQ(shown(), (std::vector<std::string>{"INVOICE.TYX", "ORDER.TYX"}));
    search->setText("voi");
    EXPECT_EQ(shown(), (std::vector<std::string>{"INVOICE.TYX"}));
    result->setCurrentIndex(0); // every result
    search->setText("");
    EXPECT_EQ(shown().size(), 3u);
    result->setCurrentText("held");
    EXPECT_EQ(shown(), (std::vector<std::string>{"LATE.TYX"}));
}

// The Shut down button ends the program with status 0 though the window refuses to close (it hides to
// the tray): the application exits instead of asking its windows to close.
TEST_F(ConsoleWindowTest, ShutDownEndsTheEventLoopWithStatusZero) {
    ASSERT_TRUE(window.bringUp());
    QPushButton* shutDown = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text().toStdString() == Message(Msg::ShutDown))
            shutDown = button;
    ASSERT_TRUE(shutDown);
    dialogs.answers = {true};
    shutDown->click();
    QTimer guard; // in case nothing ends the loop; gone with the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
} // namespace tyx
