#include "common/language.h"
#include "fakes/fake_print_server_parts.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "server/print_server.h"
#include "startup/startup.h"
#include "ui/console/console_window.h"
#include "ui/viewer/widget_application.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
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
    ConsoleWindow window{
        state, server, {dialogs, outside.processes, outside.clock, outside.printer, folder.path(), {}}};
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
    EXPECT_EQ(Cell(held, 0, 1), Message(Msg::ReportNamesPrinterNotInstalled) + " NOSUCHPRINTER");
    ASSERT_EQ(jobs->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(jobs, 0, 1), "printed"); // newest first
    EXPECT_EQ(Cell(jobs, 0, 2), "G.TYX");
    EXPECT_EQ(Cell(jobs, 1, 1), "held");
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
