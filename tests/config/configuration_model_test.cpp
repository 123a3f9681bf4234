/*
 * Tests ConfigurationModel, which edits the Settings object it is given and reads its fields back
 * from it, so a change made directly in Settings shows in the model at once. The tests cover how
 * the connection file name is stored, when leaving a field reports stopped polling or an interval
 * out of range, when connecting is allowed, and which file extensions a type flag releases or
 * holds.
 */
#include "common/settings.h"
#include "config/configuration_model.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(ConfigurationModel, ConnectionFileIsStoredInTheFormStartUpReads) {
    Settings settings;
    ConfigurationModel model(settings);
    // Leaving the field after an edit adds .cnx and stores the name behind two leading characters,
    // -F here, which connectionFilePath drops again.
    model.connectionFieldEdited();
    const auto left = model.leaveConnectionField("/srv/tyx/poll");
    EXPECT_EQ(left.text, "/srv/tyx/poll.cnx");
    EXPECT_FALSE(left.pollingStopped);
    EXPECT_EQ(settings.get("CNX_FILE"), "-F/srv/tyx/poll.cnx");
    EXPECT_EQ(settings.connectionFilePath(), "/srv/tyx/poll.cnx");
    EXPECT_EQ(ConfigurationModel(settings).connectionField(), "/srv/tyx/poll.cnx");

    settings.set("CNX_FILE", "C:/etc/a.cnx"); // written by hand: any two leading characters
    EXPECT_EQ(model.connectionField(), "/etc/a.cnx");
}

TEST(ConfigurationModel, EmptyingTheConnectionFileStopsPolling) {
    Settings settings;
    settings.setConnectionFilePath("/etc/a.cnx");
    ConfigurationModel model(settings);
    EXPECT_FALSE(model.leaveConnectionField("").pollingStopped); // no edit: nothing to report
    model.connectionFieldEdited();
    EXPECT_TRUE(model.leaveConnectionField("").pollingStopped);
    EXPECT_EQ(settings.get("CNX_FILE"), "");
}

TEST(ConfigurationModel, IntervalOutsideFiveToSixtyIsReportedAndStoredAnyway) {
    // A warning comes only when the field is named and the number lies outside 5 to 60; the text
    // is stored as typed either way, and pollSeconds turns text that is no number, or zero, into
    // 1.
    const struct {
        const char* text;
        bool named;
        bool reported;
        int pollSeconds;
    } cases[] = {{"4", true, true, 4},    {"61", true, true, 61},          {"5", true, false, 5},
                 {"60", true, false, 60}, {"4", false, false, 4},          {"abc", true, true, 1},
                 {"0", true, true, 1},    {"9999999", true, true, 2147483}};
    for (const auto& c : cases) {
        Settings settings;
        ConfigurationModel model(settings);
        EXPECT_EQ(model.leaveIntervalField(c.text, c.named), c.reported) << c.text;
        EXPECT_EQ(settings.get("CHECK_EVERY"), c.text);
        EXPECT_EQ(model.pollSeconds(), c.pollSeconds) << c.text;
    }
}

TEST(ConfigurationModel, ConnectAllowedOnlyAfterAPassedTestOfTheCurrentName) {
    Settings settings;
    ConfigurationModel model(settings);
    // Connecting needs a passed test of the current name; editing the name, or connecting, takes
    // that permission away again.
    EXPECT_FALSE(model.connectAllowed());
    model.testFinished(true);
    EXPECT_TRUE(model.connectAllowed());
    model.connectionFieldEdited();
    EXPECT_FALSE(model.connectAllowed());
    model.testFinished(true);
    model.connected();
    EXPECT_FALSE(model.connectAllowed());
}

TEST(ConfigurationModel, TypeFlagsGiveTheListedExtensions) {
    Settings settings;
    settings.set("PRINT_TYX", "Y");
    settings.set("PRINT_TXT", "Y");
    ConfigurationModel model(settings);
    // Turning a flag off stores N and reports the extensions still listed as released; turning
    // PRINT_TYD on reports .TY and .TD as held.
    const ListedTypes listed = model.setTypeListed("PRINT_TXT", false);
    EXPECT_EQ(settings.get("PRINT_TXT"), "N");
    EXPECT_EQ(listed.releasedExtensions, std::vector<std::string>{".TYX"});
    EXPECT_EQ(model.setTypeListed("PRINT_TYD", true).heldExtensions,
              (std::vector<std::string>{".TY", ".TD"}));
}

} // namespace
} // namespace tyx
