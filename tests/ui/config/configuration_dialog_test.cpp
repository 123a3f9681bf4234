/*
 * Opens ConfigurationDialog against temporary program and queue folders, with fakes for dialogs,
 * process starting, clock and printers. It checks what the dialog's buttons and fields do to the
 * queue files, the settings file and the console. The dialog is opened two ways: with
 * RecordingConsole, as from the running print server, or from the settings file alone, as from the
 * viewer. Widgets are reached by their object names. Every test calls prepare first, and a false
 * result means nothing opens.
 */
#include "common/files.h"
#include "common/language.h"
#include "common/read_key.h"
#include "common/settings.h"
#include "connect/connection_test.h"
#include "fakes/fake_ftp_client.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_process_starter.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "server/console_configuration.h"
#include "ui/config/configuration_dialog.h"
#include "ui/viewer/widget_application.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// The print server as the dialog sees it: its settings and what the dialog told it.
class RecordingConsole : public ConsoleConfiguration {
public:
    Settings& settings() override { return values; }
    std::string queueDirectory() const override { return folder; }
    void setQueueDirectory(const std::string& path) override { folder = path; }
    // Keeps only the released extensions of the listing, the one part of it these tests check.
    void setListedTypes(const ListedTypes& listed) override {
        releasedExtensions = listed.releasedExtensions;
    }
    void stopFtpPolling() override { polling = false; }
    void connectFtp(const ConnectionFile& connection, int seconds) override {
        polling = true;
        host = connection.host;
        pollSeconds = seconds;
    }
    bool ftpTransferBusy() const override { return false; }

    Settings values;
    std::string folder;
    std::vector<std::string> releasedExtensions;
    // Set by connectFtp and cleared by stopFtpPolling; host and pollSeconds record the last
    // connect.
    bool polling = false;
    std::string host;
    int pollSeconds = 0;
};

class ConfigurationDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        // The dialog's texts come from TYX.LNG beside the test binary, loaded once for the suite.
        // The expected messages below are read through Message from the same table.
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount);
    }
    ConfigurationServices services() {
        // The settings file is TYX.INI in the program folder; the last member is left empty.
        return {dialogs, processes, clock, printers, JoinPath(program.path(), "TYX.INI"), {}};
    }
    // Points the console at the queue folder and turns on the three printed types before the
    // dialog is built on it, so its lists have types to show.
    void openFromConsole() {
        console.folder = queue.path();
        for (const char* key : {"PRINT_TYX", "PRINT_TYD", "PRINT_TXT"})
            console.values.set(key, "Y");
        dialog = std::make_unique<ConfigurationDialog>(console, services());
        ASSERT_TRUE(dialog->prepare());
    }
    template <typename Widget> Widget* child(const char* name) const {
        auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
        // A missing widget is reported by its name and yields null, so a renamed object shows up
        // in the failure message.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    std::vector<std::string> listed(const char* list) const {
        std::vector<std::string> names;
        const auto* widget = child<QListWidget>(list);
        for (int row = 0; row < widget->count(); ++row)
            names.push_back(widget->item(row)->text().toStdString());
        return names;
    }
    void select(const char* list, const QString& name) {
        const auto found = child<QListWidget>(list)->findItems(name, Qt::MatchExactly);
        // Exactly one exact match is required, so a name listed twice or not at all stops the
        // test.
        ASSERT_EQ(found.size(), 1);
        found.front()->setSelected(true);
    }

    test::TemporaryFolder program;
    test::TemporaryFolder queue;
    test::ScriptedDialogs dialogs;
    test::RecordingProcessStarter processes;
    test::FixedClock clock;
    test::RecordingPrinter printers;
    RecordingConsole console;
    std::unique_ptr<ConfigurationDialog> dialog;
};

TEST_F(ConfigurationDialogTest, HoldAndReleaseRenameTheSelectedFiles) {
    for (const char* name : {"A.TYD", "b.txt", "C.TY", "00000000.$$$"})
        queue.writeBytes(name, "x");
    openFromConsole();
    // File1 lists the held names and File2 the released ones of the printed types; the work file
    // 00000000.$$$ is in neither.
    EXPECT_EQ(listed("File1"), std::vector<std::string>{"C.TY"});
    EXPECT_EQ(listed("File2"), (std::vector<std::string>{"A.TYD", "b.txt"}));
    EXPECT_FALSE(child<QPushButton>("delete_released")->isEnabled());

    select("File2", "A.TYD");
    select("File2", "b.txt");
    EXPECT_TRUE(child<QPushButton>("delete_released")->isEnabled());
    // Holding renames A.TYD to A.TD and b.txt to b.TX. The selection is gone afterwards, which
    // disables delete again.
    click("hold_em");
    EXPECT_EQ(queue.fileNames(), (std::vector<std::string>{"00000000.$$$", "A.TD", "C.TY", "b.TX"}));
    EXPECT_FALSE(child<QPushButton>("delete_released")->isEnabled());

    select("File1", "A.TD");
    // Releasing turns A.TD back into A.TYD and moves it to File2; b.TX stays held.
    click("release_em");
    EXPECT_EQ(queue.fileNames(), (std::vector<std::string>{"00000000.$$$", "A.TYD", "C.TY", "b.TX"}));
    EXPECT_EQ(listed("File1"), (std::vector<std::string>{"C.TY", "b.TX"}));
    EXPECT_EQ(listed("File2"), std::vector<std::string>{"A.TYD"});
}

TEST_F(ConfigurationDialogTest, ClearingATypeChangesTheListsOfDialogAndConsole) {
    queue.writeBytes("r.TXT", "x");
    openFromConsole();
    // Clearing TXT writes PRINT_TXT=N, hands the console the remaining released extensions .TYX
    // and .TYD, and takes r.TXT out of File2.
    child<QCheckBox>("TXT_YN")->click();
    EXPECT_EQ(console.values.get("PRINT_TXT"), "N");
    EXPECT_EQ(console.releasedExtensions, (std::vector<std::string>{".TYX", ".TYD"}));
    EXPECT_TRUE(listed("File2").empty());
}

TEST_F(ConfigurationDialogTest, ConnectIsEnabledOnlyAfterAPassedTestOfTheCurrentName) {
    const std::string cnx = program.file("poll.cnx");
    ASSERT_TRUE(WriteConnectionFile(cnx, {"ftp.example", "ann", "secret", "/reports"}, clock));
    // The path is given without its .cnx ending; the name field then shows the full poll.cnx path.
    console.values.setConnectionFilePath(program.file("poll"));
    console.values.set("CHECK_EVERY", "30");
    openFromConsole();
    test::FakeFtpClient ftp;
    // Runs a real FtpConnectionTest against the fake FTP client and completes its work at once, so
    // the verdict is known when the tester returns.
    dialog->setConnectionTester([&](const std::optional<ConnectionFile>& connection) {
        FtpConnectionTest test(ftp, dialogs, program.path());
        bool passed = false;
        test.start(connection, [&passed](bool verdict) { passed = verdict; });
        ftp.completeAll();
        return passed;
    });
    auto* connectButton = child<QPushButton>("Command6");
    EXPECT_EQ(child<QLineEdit>("Cnxfile")->text().toStdString(), cnx);
    EXPECT_FALSE(connectButton->isEnabled());

    ftp.refuseDeletes = true; // the test file stays downloadable: the test fails
    click("Command3");
    EXPECT_FALSE(connectButton->isEnabled());

    ftp.refuseDeletes = false;
    click("Command3");
    EXPECT_TRUE(connectButton->isEnabled());
    // Appending one character makes the name differ from the one that passed, which disables
    // Connect. Backspace restores it, and a new test enables Connect again.
    QTest::keyClick(child<QLineEdit>("Cnxfile"), Qt::Key_End);
    QTest::keyClicks(child<QLineEdit>("Cnxfile"), "x");
    EXPECT_FALSE(connectButton->isEnabled());

    QTest::keyClick(child<QLineEdit>("Cnxfile"), Qt::Key_Backspace);
    click("Command3");
    ASSERT_TRUE(connectButton->isEnabled());
    // Connecting hands the console the host from poll.cnx and CHECK_EVERY as seconds, then
    // disables both Connect and Test.
    click("Command6");
    EXPECT_TRUE(console.polling);
    EXPECT_EQ(console.host, "ftp.example");
    EXPECT_EQ(console.pollSeconds, 30);
    EXPECT_FALSE(connectButton->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Command3")->isEnabled());
}

TEST_F(ConfigurationDialogTest, SaveFromTheViewerUpdatesTheSettingsFile) {
    program.write("TYX.INI", {"QUEUE_PATH=" + queue.path(), "PRINT_TYX=Y", "PRINT_TXT=Y", "TXT_SEND_TO=host2",
                              "TXT_FONTSIZE=9", "CHECK_EVERY=20"});
    // Built without a console, as from the viewer, the dialog reads TYX.INI, disables the first
    // tab and hides Connect.
    dialog = std::make_unique<ConfigurationDialog>(services());
    ASSERT_TRUE(dialog->prepare());
    EXPECT_FALSE(child<QTabWidget>("SSTab1")->isTabEnabled(0));
    EXPECT_TRUE(child<QPushButton>("Command6")->isHidden());

    child<QCheckBox>("TXT_YN")->click();
    auto* editor = child<QLineEdit>("default_editor_crt");
    editor->clear();
    QTest::keyClicks(editor, "gedit");
    click("Command5");

    // The file keeps its keys in their order, PRINT_TXT changes in place, the new DEFAULT_EDITOR
    // goes last, and every line ends in CRLF.
    EXPECT_EQ(
        ReadFileBytes(program.file("TYX.INI")),
        "QUEUE_PATH=" + queue.path() +
            "\r\nPRINT_TYX=Y\r\nPRINT_TXT=N\r\nTXT_SEND_TO=host2\r\nTXT_FONTSIZE=9\r\nCHECK_EVERY=20\r\n"
            "DEFAULT_EDITOR=gedit\r\n");
    EXPECT_EQ(dialogs.titledTexts(),
              std::vector<std::string>{Message(Msg::ProgramName) + ": " + Message(Msg::ConfigurationSaved)});
}

TEST_F(ConfigurationDialogTest, FromTheViewerWithoutSettingsFileNothingOpens) {
    dialog = std::make_unique<ConfigurationDialog>(services());
    EXPECT_FALSE(dialog->prepare());
    // The failure does not ask the program to end.
    EXPECT_FALSE(dialog->programMustEnd());
    EXPECT_EQ(dialogs.titledTexts(),
              std::vector<std::string>{Message(Msg::Error) + ": " + Message(Msg::SettingsFileTyxIniNot)});
}

TEST_F(ConfigurationDialogTest, TheConnectionEditorIsStartedFromTheFolderOfTheRunningProgram) {
    openFromConsole();
    click("Command2");
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0].program,
              QCoreApplication::applicationDirPath().toStdString() + "/tyxconnect");
    EXPECT_TRUE(dialogs.shown.empty());

    processes.failing = true;
    click("Command2");
    EXPECT_EQ(dialogs.titledTexts(),
              std::vector<std::string>{Message(Msg::ConnectionEditor) + ": " +
                                       Message(Msg::ConnectionEditorTyxconnectCannotBe)});
}

TEST_F(ConfigurationDialogTest, SaveFromTheConsoleWritesTheQueueFolderItWorksIn) {
    // The console works in queue: from its command line, or from a QUEUE_PATH under the home folder.
    const std::filesystem::path folder(queue.path());
    // HOME is pointed at the queue's parent so that "~/<queue name>" names the queue folder; the
    // old value is put back at the end.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", folder.parent_path().c_str(), 1);
    const std::string underHome = "~/" + folder.filename().string();
    // A QUEUE_PATH naming another folder is saved as the queue's absolute path. One written under
    // ~ that names the same folder is saved as written.
    const struct {
        std::string queuePath; // QUEUE_PATH as read at start
        std::string saved;
    } cases[] = {{"/old/queue", queue.path()}, {underHome, underHome}};
    for (const auto& c : cases) {
        // As read at start, from the file.
        program.write("TYX.INI", {"QUEUE_PATH=" + c.queuePath});
        console.values.set("QUEUE_PATH", c.queuePath);
        openFromConsole();
        // In both cases the field shows the absolute folder the console works in.
        EXPECT_EQ(child<QLineEdit>("new_queue_path")->text().toStdString(), queue.path());
        click("Command5");
        EXPECT_EQ(ReadKey(program.file("TYX.INI"), "QUEUE_PATH"), c.saved) << c.queuePath;
    }
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(ConfigurationDialogTest, RootFolderIsRefusedAsQueueFolder) {
    openFromConsole();
    // "/" is refused with a message and the console keeps its folder. A real folder is handed to
    // the console and written to QUEUE_PATH.
    dialog->chooseQueueDirectory("/");
    EXPECT_EQ(console.folder, queue.path());
    EXPECT_EQ(dialogs.titledTexts(), std::vector<std::string>{Message(Msg::ProgramName) + ": " +
                                                              Message(Msg::RootFolderCannotBeQueue)});
    dialog->chooseQueueDirectory(program.path());
    EXPECT_EQ(console.folder, program.path());
    EXPECT_EQ(console.values.get("QUEUE_PATH"), program.path());
}

} // namespace
} // namespace tyx
