/*
 * Tests how settings are written to and read from the settings file. WriteSettings writes a new
 * file in a fixed key order or, when the file exists, updates it in place, keeping hand edits and
 * the file's mode, and reports the outcome in a dialog. UpdatedSettingsFile does the same update
 * on text alone, SettingsToSave merges the dialog's edits with what the file holds now, and
 * connectionFilePath derives a path from CNX_FILE. The fixture gives every message the file uses
 * the text m plus its number, so expected lines show which message fills them, and a fixed clock
 * makes the saving time predictable.
 */
#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/settings_file_update.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tyx {
namespace {

// Each test gets a temporary folder, a clock fixed at one time, and dialogs that record what they
// would show instead of showing it.
class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Message texts are process-wide, so each test sets them again; the numbers cover the
        // header and section lines, both save messages and dialog title 0.
        for (int n : {0, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 274})
            ProcessLanguage().set(n, std::string("m").append(std::to_string(n)));
    }
    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
};

TEST_F(SettingsFileTest, WritesKeysInTheFixedOrderWithoutSendTo) {
    // TYX_SEND_TO is read from the source but has no place in the output, and the keys are given
    // out of order to show that the output order does not follow the input.
    const auto source = folder.write("in.ini", {"QUEUE_PATH=/srv/q", "TXT_FONTSIZE=9", "TYX_SEND_TO=host2",
                                                "CNX_FILE=xx/etc/a.cnx", "DEFAULT_EDITOR=gedit"});
    const Settings settings = Settings::read(source);
    const auto path = folder.file("TYX.INI");
    // No file exists at this path, so the whole layout is written, and every key that was never
    // set gets an empty value.
    ASSERT_TRUE(WriteSettings(path, settings, clock, dialogs));

    // Adjacent literals join, so the saved-time line is text 215 followed directly by the clock's
    // time, the same form the update cases expect.
    const std::vector<std::string> expected = {"#m211",
                                               "#m212",
                                               "#m213",
                                               "#m214",
                                               "#",
                                               "#m215"
                                               "2026-03-14 09:05:03",
                                               "#",
                                               "QUEUE_PATH=/srv/q",
                                               "#",
                                               "#m216",
                                               "PRINT_TYX=",
                                               "PRINT_TYD=",
                                               "PRINT_TXT=",
                                               "#",
                                               "#m217",
                                               "TYX_PRINTER=",
                                               "TYD_PRINTER=",
                                               "TXT_PRINTER=",
                                               "LST_PRINTER=",
                                               "PRN_PRINTER=",
                                               "#",
                                               "#m218",
                                               "TXT_ORIENTATION=",
                                               "LST_ORIENTATION=",
                                               "PRN_ORIENTATION=",
                                               "#",
                                               "#m274",
                                               "TXT_CONVERSION=",
                                               "LST_CONVERSION=",
                                               "PRN_CONVERSION=",
                                               "#",
                                               "#m219",
                                               "TXT_LENGTH=",
                                               "LST_LENGTH=",
                                               "PRN_LENGTH=",
                                               "#",
                                               "#m220",
                                               "TXT_WIDTH=",
                                               "LST_WIDTH=",
                                               "PRN_WIDTH=",
                                               "#",
                                               "#m221",
                                               "TXT_FONTNAME=",
                                               "LST_FONTNAME=",
                                               "PRN_FONTNAME=",
                                               "#",
                                               "#m222",
                                               "TXT_FONTSIZE=9",
                                               "LST_FONTSIZE=",
                                               "PRN_FONTSIZE=",
                                               "#",
                                               "#m223",
                                               "CNX_FILE=xx/etc/a.cnx",
                                               "CHECK_EVERY=",
                                               "#",
                                               "DEFAULT_EDITOR=gedit",
                                               "#",
                                               "#EOF"};
    std::string bytes;
    for (const auto& line : expected)
        bytes += line + "\n";
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // A successful save shows exactly one dialog, with text 224.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "m224");
    // Reading the written file back gives the value again, so the layout stays readable by
    // Settings::read.
    EXPECT_EQ(Settings::read(path).get("TXT_FONTSIZE"), "9");
}

TEST_F(SettingsFileTest, ThePrintServersOwnKeysAreReadAndWrittenOnlyWhenSet) {
    const auto source = folder.write("in.ini", {"TCP_ALLOW=10.0.0.0/8", "OPEN_VIEW_MAX=2"});
    // The last six lines show TCP_ALLOW and OPEN_VIEW_MAX after DEFAULT_EDITOR; in the fixed-order
    // test, where neither is set, no such lines appear.
    const std::vector<std::string> lines = SettingsFileLines(Settings::read(source), clock);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
              (std::vector<std::string>{"DEFAULT_EDITOR=", "#", "TCP_ALLOW=10.0.0.0/8", "OPEN_VIEW_MAX=2",
                                        "#", "#EOF"}));
}

TEST_F(SettingsFileTest, AFailedSaveNamesTheFileAndTheReason) {
    const std::string path = folder.file("no/such/dir/TYX.INI");
    // The folders in the path do not exist, so the write fails, and the one dialog carries title
    // 0, text 225, the path and the system's reason, with an error icon.
    EXPECT_FALSE(WriteSettings(path, Settings{}, clock, dialogs));
    EXPECT_EQ(dialogs.titledTexts(),
              std::vector<std::string>{"m0: m225 " + path + ": No such file or directory"});
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

TEST_F(SettingsFileTest, SavingKeepsWhatWasAddedByHandAndTheFileMode) {
    // The file as the program reads it holds no time line, so the update adds none.
    const std::string path = folder.writeBytes("TYX.INI", "#m211\nQUEUE_PATH=/srv/q\nPRINT_TYX=Y\n#EOF\n");
    Settings settings = Settings::read(path);
    // Added while the program runs, so its copy of the settings lacks them.
    folder.writeBytes("TYX.INI", "#m211\n# printers of the second floor\nQUEUE_PATH=/srv/q\nPRINT_TYX=Y\n"
                                 "MY_NOTE=kept\n#EOF\n");
    ::chmod(path.c_str(), 0640);
    // PRINT_TYX is already in the file and is changed on its own line; CHECK_EVERY is not, so it
    // goes just before #EOF. Keys the settings never held, such as PRINT_TXT, are not added, and
    // the comment and MY_NOTE stay where they are.
    settings.set("PRINT_TYX", "N");
    settings.set("CHECK_EVERY", "20");

    ASSERT_TRUE(WriteSettings(path, settings, clock, dialogs));
    EXPECT_EQ(ReadFileBytes(path), "#m211\n# printers of the second floor\nQUEUE_PATH=/srv/q\nPRINT_TYX=N\n"
                                   "MY_NOTE=kept\nCHECK_EVERY=20\n#EOF\n");
    // The 0640 mode set by hand survives the save.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    // No temporary or backup file is left beside the settings file.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"TYX.INI"});
    EXPECT_EQ(dialogs.titledTexts(), std::vector<std::string>{"m0: m224"});
}

// A save writes the keys the user changed in the dialog; keys changed in the file by hand while the
// program ran (it still holds the values read at its start) keep the file's values.
TEST_F(SettingsFileTest, SavingKeepsKeysChangedInTheFileByHand) {
    const std::string path = folder.writeBytes("TYX.INI", "#m211\nQUEUE_PATH=/srv/q\nPRINT_TYX=Y\n#EOF\n");
    const Settings shown = Settings::read(path);
    folder.writeBytes("TYX.INI", "#m211\nQUEUE_PATH=/srv/q\nPRINT_TYX=Y\nTCP_ALLOW=127.0.0.1\n"
                                 "READ_PATHS=/srv/pics\n#EOF\n");
    Settings edited = shown;
    edited.set("PRINT_TYX", "N");

    // SettingsToSave lays the dialog's change to PRINT_TYX over the values the file holds now, so
    // TCP_ALLOW and READ_PATHS, added by hand, are written back unchanged.
    ASSERT_TRUE(WriteSettings(path, SettingsToSave(Settings::read(path), shown, edited), clock, dialogs));
    EXPECT_EQ(ReadFileBytes(path), "#m211\nQUEUE_PATH=/srv/q\nPRINT_TYX=N\nTCP_ALLOW=127.0.0.1\n"
                                   "READ_PATHS=/srv/pics\n#EOF\n");
}

TEST_F(SettingsFileTest, AWriteThatFailsLeavesTheOldFile) {
    // The new text, a longer QUEUE_PATH line, is larger than the old file, so a size limit equal
    // to the old size is enough to stop the write.
    const std::string old = "QUEUE_PATH=/srv/q\n#EOF\n";
    const std::string path = folder.writeBytes("TYX.INI", old);
    Settings settings;
    settings.set("QUEUE_PATH", "/a/folder/long/enough/to/pass/the/limit");
    // A file size limit makes the write itself fail, whoever runs the test.
    const auto ignoredSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard limit stays as it was, so the saved limit can be
    // set back.
    const rlimit small{static_cast<rlim_t>(old.size()), limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = WriteSettings(path, settings, clock, dialogs);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, ignoredSignal);

    EXPECT_FALSE(saved);
    // The old file keeps its bytes and no partly written file remains beside it.
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"TYX.INI"});
    EXPECT_EQ(dialogs.titledTexts(), std::vector<std::string>{"m0: m225 " + path + ": File too large"});
}

// The cases show that a key matches only on its first line, in any case and after leading blanks;
// that a blank before = makes another key; that missing keys go before #EOF, or after an added
// line end when the last line has none; and that the time line keeps only its label and gains the
// new time.
TEST_F(SettingsFileTest, UpdatingTheFileChangesOnlyTheValuesItHolds) {
    // A hundred comment lines put the last case's key past the point where the update looks for
    // it, so the new value is appended after it.
    std::string hundredComments;
    for (int line = 0; line < 100; ++line)
        hundredComments += "#\n";
    // Each case gives a name, the file's text, the values the settings hold, and the text the
    // update must return.
    const struct {
        const char* name;
        std::string file;
        std::vector<std::pair<std::string, std::string>> values;
        std::string updated;
    } cases[] = {
        {"comments, unknown keys and line ends stay",
         "#a\r\nQUEUE_PATH=/a\r\nMINE=1\r\n#EOF\r\n",
         {{"QUEUE_PATH", "/b"}},
         "#a\r\nQUEUE_PATH=/b\r\nMINE=1\r\n#EOF\r\n"},
        {"the first line of a key counts, as written",
         "  queue_path=/a\nQUEUE_PATH=/old\n",
         {{"QUEUE_PATH", "/b"}},
         "  queue_path=/b\nQUEUE_PATH=/old\n"},
        {"a key with a blank before = is another key", "QUEUE_PATH =/a\n", {}, "QUEUE_PATH =/a\n"},
        {"a missing key goes before #EOF",
         "PRINT_TYX=Y\n#EOF\n",
         {{"PRINT_TYX", "Y"}, {"CHECK_EVERY", "20"}},
         "PRINT_TYX=Y\nCHECK_EVERY=20\n#EOF\n"},
        {"a missing key goes after a last line without its end",
         "PRINT_TYX=Y",
         {{"PRINT_TYX", "Y"}, {"CHECK_EVERY", "20"}},
         "PRINT_TYX=Y\nCHECK_EVERY=20\n"},
        {"the time of saving is updated", "#m215 1999-01-01 00:00:00\n", {}, "#m2152026-03-14 09:05:03\n"},
        {"a key ReadKey does not see is the user's",
         hundredComments + "QUEUE_PATH=/hand\n",
         {{"QUEUE_PATH", "/b"}},
         hundredComments + "QUEUE_PATH=/hand\nQUEUE_PATH=/b\n"},
    };
    for (const auto& c : cases) {
        Settings settings;
        for (const auto& [key, value] : c.values)
            settings.set(key, value);
        // UpdatedSettingsFile works on text alone, so each case checks the returned string without
        // touching disk; the fixed clock fills the time line.
        EXPECT_EQ(UpdatedSettingsFile(c.file, settings, clock), c.updated) << c.name;
    }
}

TEST(SettingsValues, ConnectionFileSkipsTwoLeadingCharacters) {
    const struct {
        const char* value;
        const char* path;
    } cases[] = {{"xx/etc/a.cnx", "/etc/a.cnx"}, {"  ab/srv/poll  ", "/srv/poll.cnx"}, {"ab", ""}, {"", ""}};
    for (const auto& c : cases) {
        Settings settings;
        settings.set("CNX_FILE", c.value);
        EXPECT_EQ(settings.connectionFilePath(), c.path) << c.value;
    }
}

} // namespace
} // namespace tyx
