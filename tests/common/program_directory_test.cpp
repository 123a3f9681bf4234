/*
 * Tests how SettingsFile picks the settings file. It keeps the installed TYX.INI while its user
 * may write it, otherwise makes a private copy under the config folder once. It falls back to the
 * read-only original when no copy can be made.
 */
#include "common/files.h"
#include "common/program_directory.h"
#include "fakes/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tyx {
namespace {

using test::TemporaryFolder;

struct UserSettingsFileTest : testing::Test {
    TemporaryFolder program;
    TemporaryFolder config;
    std::string installed = program.writeBytes("TYX.INI", "QUEUE_PATH=/srv/q\n");
    // Where the copy is expected: tyx/TYX.INI under the config folder.
    std::string own = JoinPath(config.path(), "tyx/TYX.INI");

    void makeInstalledReadOnly() const { ::chmod(installed.c_str(), 0444); }
};

TEST_F(UserSettingsFileTest, TheProgramsOwnIsUsedWhileItsUserMayChangeIt) {
    EXPECT_EQ(SettingsFile(program.path(), config.path()), installed);
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_F(UserSettingsFileTest, AReadOnlyOneIsCopiedForTheUserOnceAndTheCopyKept) {
    makeInstalledReadOnly();
    EXPECT_EQ(SettingsFile(program.path(), config.path()), own);
    EXPECT_EQ(ReadFileBytes(own), "QUEUE_PATH=/srv/q\n");
    // The copy is readable and writable by its owner only, though the installed file is 0444.
    EXPECT_EQ(std::filesystem::status(own).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::resize_file(own, 0); // the user's own changes stay on a later run
    EXPECT_EQ(SettingsFile(program.path(), config.path()), own);
    EXPECT_EQ(ReadFileBytes(own), "");
}

TEST_F(UserSettingsFileTest, WithoutAPlaceForACopyTheReadOnlyOneIsRead) {
    makeInstalledReadOnly();
    // A plain file in place of the config folder, or no config folder at all, leaves nowhere to
    // copy to.
    const std::string notAFolder = config.writeBytes("file", "");
    EXPECT_EQ(SettingsFile(program.path(), notAFolder), installed);
    EXPECT_EQ(SettingsFile(program.path(), ""), installed);
}

} // namespace
} // namespace tyx
