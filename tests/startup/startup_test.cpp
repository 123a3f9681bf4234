#include "common/files.h"
#include "common/language.h"
#include "connect/connection_file.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "startup/startup.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(test::BinDirectory() + "/TYX.LNG", folder.file("TYX.LNG"));
        environment.programDirectory = folder.path();
        environment.pathExists = [](const std::string&) { return false; };
        environment.otherInstanceRuns = [this] { return otherInstance; };
    }
    void writeSettings(const std::vector<std::string>& lines) { folder.write("TYX.INI", lines); }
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

TEST_F(StartupTest, MissingLanguageFileShowsTheFixedTexts) {
    std::filesystem::remove(folder.file("TYX.LNG"));
    writeSettings({"QUEUE_PATH=/q"});
    EXPECT_FALSE(start({"x.tyx"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, kLanguageErrorTitle);
    EXPECT_EQ(dialogs.shown[0].text, kLanguageErrorText);
}

TEST_F(StartupTest, MissingSettingsFileIsFatal) {
    EXPECT_FALSE(start({"x.tyx"}));
    EXPECT_EQ(shownText(), Message(119));
    EXPECT_EQ(dialogs.shown.back().title, Message(92));
}

TEST_F(StartupTest, ViewerStartsWhateverElseRunsAndDefaultsTheEditor) {
    writeSettings({"DEFAULT_EDITOR="});
    otherInstance = true;
    const auto state = start({"june"});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->commandLine.documentPath, "june");
    EXPECT_EQ(state->settings.get("DEFAULT_EDITOR"), kDefaultEditor);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartupTest, ConsoleRefusals) {
    writeSettings({"QUEUE_PATH=/srv/q"});
    EXPECT_FALSE(start({"-P/srv/q/"}));
    EXPECT_EQ(shownText(), Message(108));
    otherInstance = true;
    EXPECT_FALSE(start({"-V"}));
    EXPECT_EQ(shownText(), Message(109));
}

TEST_F(StartupTest, ConsoleQueuePathFromSettingsOrSwitch) {
    writeSettings({"QUEUE_PATH=/srv/q"});
    EXPECT_EQ(start({"-V"})->queuePath, "/srv/q");
    EXPECT_EQ(start({"-V", "-P/other/Q"})->queuePath, "/other/Q");
}

TEST_F(StartupTest, ConnectionFileReadOnlyWhenPollingIsOn) {
    writeSettings({"CNX_FILE=xx" + folder.file("missing"), "CHECK_EVERY=0"});
    EXPECT_TRUE(start({"-V"}));
    writeSettings({"CNX_FILE=xx" + folder.file("missing"), "CHECK_EVERY=30"});
    EXPECT_FALSE(start({"-V"}));
    EXPECT_EQ(shownText(), Message(117) + " " + folder.file("missing.cnx") + "\n" + Message(118));

    test::FixedClock clock;
    ASSERT_TRUE(WriteConnectionFile(folder.file("poll.cnx"), {"ftp.local", "ann", "se cret", "/q"}, clock));
    writeSettings({"CNX_FILE=xx" + folder.file("poll"), "CHECK_EVERY=30"});
    const auto state = start({"-V"});
    ASSERT_TRUE(state && state->connection);
    EXPECT_EQ(state->connection->password, "se cret");
    EXPECT_EQ(state->connectionPath, folder.file("poll.cnx"));
}

} // namespace
} // namespace tyx
