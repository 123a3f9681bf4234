#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        for (int n : {0, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 274})
            ProcessLanguage().set(n, "m" + std::to_string(n));
    }
    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
};

TEST_F(SettingsFileTest, WritesKeysInTheFixedOrderWithoutSendTo) {
    const auto source = folder.write("in.ini", {"QUEUE_PATH=/srv/q", "TXT_FONTSIZE=9", "TYX_SEND_TO=host2",
                                                "CNX_FILE=xx/etc/a.cnx", "DEFAULT_EDITOR=gedit"});
    const Settings settings = Settings::Read(source);
    const auto path = folder.file("TYX.INI");
    ASSERT_TRUE(WriteSettings(path, settings, clock, dialogs));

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
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "m224");
    EXPECT_EQ(Settings::Read(path).get("TXT_FONTSIZE"), "9");
}

TEST_F(SettingsFileTest, ThePrintServersOwnKeysAreReadAndWrittenOnlyWhenSet) {
    const auto source = folder.write("in.ini", {"TCP_ALLOW=10.0.0.0/8", "OPEN_VIEW_MAX=2"});
    const std::vector<std::string> lines = SettingsFileLines(Settings::Read(source), clock);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
              (std::vector<std::string>{"DEFAULT_EDITOR=", "#", "TCP_ALLOW=10.0.0.0/8", "OPEN_VIEW_MAX=2",
                                        "#", "#EOF"}));
}

TEST_F(SettingsFileTest, UnwritablePathReportsFailure) {
    EXPECT_FALSE(WriteSettings(folder.file("no/such/dir/TYX.INI"), Settings{}, clock, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "m225");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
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
