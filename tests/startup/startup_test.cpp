/*
 * Drives RunStartup with a StartupEnvironment aimed at a temporary folder and with ScriptedDialogs
 * that record every dialog shown. Each test writes TYX.INI and then starts with given arguments.
 * An empty result means the program ends, and the last dialog carries the reason. The tests cover
 * a missing language file or settings file, console refusals, where the queue path comes from,
 * when the connection file is read, and the checks made on the work folder.
 */
#include "common/files.h"
#include "common/language.h"
#include "connect/connection_file.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "startup/startup.h"
#include "startup/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {
namespace {

class StartupTest : public testing::Test {
protected:
    // The language file is copied in because each start reads it. pathExists reports nothing as
    // existing. otherInstanceRuns reads the fixture flag, so a test can change it between starts.
    void SetUp() override {
        std::filesystem::copy_file(test::BinDirectory() + "/TYX.LNG", folder.file("TYX.LNG"));
        environment.programDirectory = folder.path();
        environment.settingsFile = JoinPath(folder.path(), "TYX.INI");
        environment.tempDirectory = folder.file("work");
        environment.pathExists = [](const std::string&) { return false; };
        environment.otherInstanceRuns = [this] { return otherInstance; };
    }
    void writeSettings(const std::vector<std::string>& lines) { folder.write("TYX.INI", lines); }
    // Each call reruns startup on the same dialogs, so shown keeps growing; shownText reads only
    // the latest entry.
    std::optional<StartupState> start(std::vector<std::string> arguments) {
        environment.arguments = std::move(arguments);
        return RunStartup(environment, dialogs);
    }
    std::string shownText() const { return dialogs.shown.empty() ? "" : dialogs.shown.back().text; }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    StartupEnvironment environment;
    bool otherInstance = false;
};

// The fixed title and text are used because no language file was read. The file's full path
// follows on a new line, and it is the only dialog.
TEST_F(StartupTest, MissingLanguageFileShowsTheFixedTextsAndThePath) {
    std::filesystem::remove(folder.file("TYX.LNG"));
    writeSettings({"QUEUE_PATH=/q"});
    EXPECT_FALSE(start({"x.tyx"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, kLanguageErrorTitle);
    EXPECT_EQ(dialogs.shown[0].text, std::string(kLanguageErrorText) + "\n" + folder.file("TYX.LNG"));
}

TEST_F(StartupTest, MissingSettingsFileIsFatal) {
    EXPECT_FALSE(start({"x.tyx"}));
    EXPECT_EQ(shownText(), Message(Msg::SettingsFileTyxIniCannot));
    EXPECT_EQ(dialogs.shown.back().title, Message(Msg::TyxStartUpError));
}

// A viewer start goes ahead while another instance runs and shows nothing. An empty DEFAULT_EDITOR
// is replaced with kDefaultEditor.
TEST_F(StartupTest, ViewerStartsWhateverElseRunsAndDefaultsTheEditor) {
    writeSettings({"DEFAULT_EDITOR="});
    otherInstance = true;
    const auto state = start({"june"});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->commandLine.documentPath, "june");
    EXPECT_EQ(state->settings.get("DEFAULT_EDITOR"), kDefaultEditor);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The trailing-slash queue path is refused first. Then, once another instance runs, a console
// start is refused as well.
TEST_F(StartupTest, ConsoleRefusals) {
    writeSettings({"QUEUE_PATH=/srv/q"});
    EXPECT_FALSE(start({"-P/srv/q/"}));
    EXPECT_EQ(shownText(), Message(Msg::QueueFolderGivenPMust));
    otherInstance = true;
    EXPECT_FALSE(start({"-V"}));
    EXPECT_EQ(shownText(), Message(Msg::AnotherInstanceOfTyxAlready));
}

// The -P switch overrides QUEUE_PATH; without the switch the setting is used.
TEST_F(StartupTest, ConsoleQueuePathFromSettingsOrSwitch) {
    writeSettings({"QUEUE_PATH=/srv/q"});
    EXPECT_EQ(start({"-V"})->queuePath, "/srv/q");
    EXPECT_EQ(start({"-V", "-P/other/Q"})->queuePath, "/other/Q");
}

// The expected message drops the leading "xx" of CNX_FILE and adds ".cnx". With CHECK_EVERY=0 the
// missing file is never read, so the start succeeds. With 30 it is read, and the start fails.
TEST_F(StartupTest, ConnectionFileReadOnlyWhenPollingIsOn) {
    writeSettings({"CNX_FILE=xx" + folder.file("missing"), "CHECK_EVERY=0"});
    EXPECT_TRUE(start({"-V"}));
    writeSettings({"CNX_FILE=xx" + folder.file("missing"), "CHECK_EVERY=30"});
    EXPECT_FALSE(start({"-V"}));
    EXPECT_EQ(shownText(), Message(Msg::CannotReadConnectionFile) + " " + folder.file("missing.cnx") + "\n" +
                               Message(Msg::ProgramWillEndAtStart));

    test::FixedClock clock;
    // The password holds a space, which must come back intact after the write and the read.
    ASSERT_TRUE(WriteConnectionFile(folder.file("poll.cnx"), {"ftp.local", "ann", "se cret", "/q"}, clock));
    writeSettings({"CNX_FILE=xx" + folder.file("poll"), "CHECK_EVERY=30"});
    const auto state = start({"-V"});
    ASSERT_TRUE(state && state->connection);
    EXPECT_EQ(state->connection->password, "se cret");
    EXPECT_EQ(state->connectionPath, folder.file("poll.cnx"));
}

// A work folder another user could plant files in or read is refused before anything is written in it,
// naming the folder; the program then ends.
struct RefusedFolderCase {
    const char* name;
    // Builds the bad work folder at its first argument; the second is a folder that must stay
    // empty.
    std::function<void(const std::string& folder, const std::string& elsewhere)> make;
    Msg reason;
};

// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const RefusedFolderCase& row, std::ostream* out) {
    *out << row.name;
}

class RefusedTempFolder : public StartupTest, public testing::WithParamInterface<RefusedFolderCase> {};

TEST_P(RefusedTempFolder, EndsNamingTheFolder) {
    writeSettings({"QUEUE_PATH=/q"});
    const std::string work = environment.tempDirectory;
    const std::string elsewhere = folder.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    GetParam().make(work, elsewhere);
    // Handing the folder to another user needs root, so without root that case would pass startup
    // and is skipped instead.
    if (::geteuid() != 0 && GetParam().reason == Msg::BelongsToAnotherUser)
        GTEST_SKIP() << "handing a folder to another user needs root";
    EXPECT_FALSE(start({"x.tyx"}));
    EXPECT_EQ(shownText(),
              Message(Msg::ProgramNotStartTemporaryFolder) + " " + work + "\n" + Message(GetParam().reason));
    // An empty elsewhere shows that nothing was written through the symlink.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Startup, RefusedTempFolder,
                         testing::Values(RefusedFolderCase{"SymbolicLink",
                                                           [](const std::string& work,
                                                              const std::string& elsewhere) {
                                                               ::symlink(elsewhere.c_str(), work.c_str());
                                                           },
                                                           Msg::LinkSomethingOtherThanFolder},
                                         RefusedFolderCase{"PlainFile",
                                                           [](const std::string& work, const std::string&) {
                                                               // A plain file where the folder should be gets the
                                                               // same reason as a link.
                                                               WriteFileBytes(work, "x");
                                                           },
                                                           Msg::LinkSomethingOtherThanFolder},
                                         RefusedFolderCase{"WritableByOthers",
                                                           [](const std::string& work, const std::string&) {
                                                               // chmod sets the exact mode, which
                                                               // create_directory's umask could have narrowed.
                                                               std::filesystem::create_directory(work);
                                                               ::chmod(work.c_str(), 0777);
                                                           },
                                                           Msg::OtherUsersMayWriteIn},
                                         RefusedFolderCase{"OwnedByAnotherUser",
                                                           [](const std::string& work, const std::string&) {
                                                               std::filesystem::create_directory(work);
                                                               ::chmod(work.c_str(), 0700);
                                                               // Only root can give the folder to another uid.
                                                               if (::geteuid() == 0)
                                                                   (void)!::chown(work.c_str(), 65534, 65534);
                                                           },
                                                           Msg::BelongsToAnotherUser}),
                         [](const auto& info) { return std::string(info.param.name); });

// Temp is created with mode 0700. When the work folder is loosened to 0755 (readable but not
// writable by others), the next start tightens it back to 0700 rather than refusing.
TEST_F(StartupTest, WorkFoldersAreMadePrivateAndAReadableOneOfOursIsClosed) {
    writeSettings({"QUEUE_PATH=/q"});
    ASSERT_TRUE(start({"x.tyx"}));
    struct stat status {};
    ASSERT_EQ(::stat(folder.file("work/Temp").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(environment.tempDirectory.c_str(), 0755);
    ASSERT_TRUE(start({"x.tyx"}));
    ASSERT_EQ(::stat(environment.tempDirectory.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// With TEMP unset and TMP empty, the folder is "/tmp/Tyx-" plus the effective uid; with TMP set it
// is TMP plus "/Tyx". The environment is put back afterwards.
TEST(TempDirectoryName, FallsBackToAFolderOfThisUserInTmp) {
    const std::string temp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
    const std::string tmp = std::getenv("TMP") ? std::getenv("TMP") : "";
    ::unsetenv("TEMP");
    ::setenv("TMP", "", 1);
    EXPECT_EQ(TempDirectoryFromEnvironment(), "/tmp/Tyx-" + std::to_string(::geteuid()));
    ::setenv("TMP", "/var/x", 1);
    EXPECT_EQ(TempDirectoryFromEnvironment(), "/var/x/Tyx");
    ::setenv("TEMP", temp.c_str(), 1);
    ::setenv("TMP", tmp.c_str(), 1);
    // An unset variable was saved as "", so it is unset again rather than left empty.
    if (temp.empty())
        ::unsetenv("TEMP");
    if (tmp.empty())
        ::unsetenv("TMP");
}

} // namespace
} // namespace tyx
