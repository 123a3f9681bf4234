/*
 * Tests the queue's naming rules and QueueDirectory, which lists a queue folder's held and
 * released reports by the types the PRINT_ settings enable, and holds, releases, empties and
 * deletes them. HeldName and ReleasedName map a report between its two forms. FreeArrivalName
 * picks a stored name that neither a present file nor that file's other form already takes. The
 * directory tests build a real temporary folder of small files through the fixture, then look at
 * results only through the listing calls and the files' contents.
 */
#include "common/files.h"
#include "common/settings.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "queue/queue_directory.h"
#include "queue/queue_naming.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

using Names = std::vector<std::string>;

// Each released type has a two-letter held form: TYX, TXT, LST and PRN lose their last letter,
// while TYD becomes TD so it never meets the TY of a held TYX. Only the last extension counts, and
// it is upper-cased in both directions while the stem keeps its case, so "a.txt" holds as "a.TX"
// and releases back as "a.TXT".
TEST(QueueNamingTest, HeldNameIsTheReleasedExtensionWithoutItsLastLetter) {
    struct Case {
        const char* released;
        const char* held;
        const char* releasedAgain;
    };
    const Case cases[] = {{"A.TYX", "A.TY", "A.TYX"},      {"A.TYD", "A.TD", "A.TYD"},
                          {"A.TXT", "A.TX", "A.TXT"},      {"A.LST", "A.LS", "A.LST"},
                          {"A.PRN", "A.PR", "A.PRN"},      {"a.txt", "a.TX", "a.TXT"},
                          {"b.c.Tyx", "b.c.TY", "b.c.TYX"}};
    for (const Case& row : cases) {
        EXPECT_EQ(HeldName(row.released), row.held) << row.released;
        EXPECT_EQ(ReleasedName(row.held), row.releasedAgain) << row.held;
    }
    // Names of no report type, in either form, give no name from both functions: a command file,
    // work files, a one-letter extension, no dot at all and a not-sent report.
    for (const char* other : {"A.CMD", "00000000.$$$", "X.v", "A.T", "TYX", "A.NOT_SENT"}) {
        EXPECT_FALSE(HeldName(other)) << other;
        EXPECT_FALSE(ReleasedName(other)) << other;
    }
}

// A name is taken when the folder has it, or has its held or released counterpart, with the
// extension's case ignored but the stem matched exactly; "(n)" then goes before the last
// extension, with n counting up from 2.
TEST(QueueNamingTest, FreeArrivalNameTakesThePlaceOfNoFileNorOfItsHeldOrReleasedForm) {
    struct Case {
        const char* label;
        Names present;
        const char* arriving;
        const char* stored;
    };
    // Worked case: with {"invoice.TYX", "invoice(2).TY"} present, "invoice" is taken directly and
    // "invoice(2)" by its held form, so the arrival is stored as "invoice(3).TYX". Names of no
    // report type, such as CMD, T or no extension, are blocked only by themselves.
    const Case cases[] = {
        {"free name kept", {"other.TYX"}, "invoice.TYX", "invoice.TYX"},
        {"same name numbered", {"invoice.TYX"}, "invoice.TYX", "invoice(2).TYX"},
        {"next free number", {"invoice.TYX", "invoice(2).TYX"}, "invoice.TYX", "invoice(3).TYX"},
        {"held form blocks", {"invoice.TY"}, "invoice.TYX", "invoice(2).TYX"},
        {"held form of a numbered name blocks",
         {"invoice.TYX", "invoice(2).TY"},
         "invoice.TYX",
         "invoice(3).TYX"},
        {"released form blocks a held arrival", {"invoice.TYX"}, "invoice.TY", "invoice(2).TY"},
        {"extension case ignored", {"invoice.tyx"}, "invoice.TYX", "invoice(2).TYX"},
        {"data file held as .TD blocks .TYD", {"data.TD"}, "data.TYD", "data(2).TYD"},
        {"another type does not block", {"invoice.TXT", "invoice.TX"}, "invoice.TYX", "invoice.TYX"},
        {"held TYX does not block TYD", {"data.TY"}, "data.TYD", "data.TYD"},
        {"stem compared exactly", {"Invoice.TYX"}, "invoice.TYX", "invoice.TYX"},
        {"listing keeps its extension", {"a.b.txt"}, "a.b.txt", "a.b(2).txt"},
        {"command file", {"run.CMD"}, "run.CMD", "run(2).CMD"},
        {"short name in transit", {"d.T"}, "d.T", "d(2).T"},
        {"no extension", {"notes"}, "notes", "notes(2)"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(FreeArrivalName(row.present, row.arriving), row.stored) << row.label;
}

class QueueDirectoryTest : public testing::Test {
protected:
    // Builds a directory over the fixture's folder whose listed types come from the three PRINT_
    // settings, so each case can choose a different mix of types over the same files.
    QueueDirectory queueListing(const char* tyx, const char* tyd, const char* txt) {
        Settings settings;
        settings.set("PRINT_TYX", tyx);
        settings.set("PRINT_TYD", tyd);
        settings.set("PRINT_TXT", txt);
        return QueueDirectory(folder.path(), ListedTypes::fromSettings(settings));
    }
    // Every file holds one byte; the tests that care about content write their own.
    void files(const Names& names) {
        for (const std::string& name : names)
            folder.writeBytes(name, "x");
    }

    test::TemporaryFolder folder;
};

// "Y" or "y" lists a type and "N" or empty hides it, while PRINT_TXT governs TXT, LST and PRN
// together. Command files and in-transit downloads ("L.T") are listed whatever the settings, and
// work files, the lock, partial files and not-sent files never appear.
TEST_F(QueueDirectoryTest, ListsShowOnlyTheListedTypesAndNeverWorkFiles) {
    files({"A.TYX",        "B.TYD",         "c.txt", "D.LST",          "E.PRN",   "F.TY",
           "G.TD",         "H.TX",          "I.LS",  "J.PR",           "K.CMD",   "L.T",
           "00000000.$$$", "00000000.$$$$", "X.v",   "M.TYX.NOT_SENT", "dir.tmp", ".tyx-queue.lock",
           ".N.TYX.part",  "O.TYX.part"});
    struct Case {
        const char *tyx, *tyd, *txt;
        Names held, released;
    };
    // The expected lists are sorted bytewise, so "c.txt" follows "E.PRN" and "b.TX" follows
    // "C.TY".
    const Case cases[] = {
        {"Y",
         "Y",
         "Y",
         {"F.TY", "G.TD", "H.TX", "I.LS", "J.PR"},
         {"A.TYX", "B.TYD", "D.LST", "E.PRN", "c.txt"}},
        {"y", "N", "", {"F.TY"}, {"A.TYX"}},
        {"N", "Y", "N", {"G.TD"}, {"B.TYD"}},
        {"", "", "Y", {"H.TX", "I.LS", "J.PR"}, {"D.LST", "E.PRN", "c.txt"}},
    };
    for (const Case& row : cases) {
        const QueueDirectory queue = queueListing(row.tyx, row.tyd, row.txt);
        EXPECT_EQ(queue.heldReports(), row.held) << row.tyx << row.tyd << row.txt;
        EXPECT_EQ(queue.releasedReports(), row.released) << row.tyx << row.tyd << row.txt;
        EXPECT_EQ(queue.commandFiles(), Names{"K.CMD"});
        EXPECT_EQ(queue.downloads(), Names{"L.T"});
    }
}

// holdAll closes the queue while it renames and opens it again afterwards, so the observer sees
// false then true. The observer is set after the first setQueueOpen, so that call is not recorded.
TEST_F(QueueDirectoryTest, HoldAndReleaseAllRestoreQueueOpen) {
    files({"A.TYD", "b.txt", "C.TY"});
    QueueDirectory queue = queueListing("Y", "Y", "Y");
    std::vector<bool> seen;
    queue.setQueueOpen(true);
    queue.setQueueOpenObserver([&seen](bool open) { seen.push_back(open); });

    queue.holdAll();
    EXPECT_EQ(queue.heldReports(), (Names{"A.TD", "C.TY", "b.TX"}));
    EXPECT_TRUE(queue.releasedReports().empty());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    // With the queue closed beforehand, releaseAll leaves it closed: the earlier state is
    // restored, not forced open.
    queue.setQueueOpen(false);
    queue.releaseAll();
    EXPECT_EQ(queue.releasedReports(), (Names{"A.TYD", "C.TYX", "b.TXT"}));
    EXPECT_FALSE(queue.queueOpen());
}

TEST_F(QueueDirectoryTest, HoldingOrReleasingNeverReplacesAReportOfTheSameName) {
    folder.writeBytes("inv.TYX", "released");
    folder.writeBytes("inv.TY", "held");
    QueueDirectory queue = queueListing("Y", "Y", "Y");
    // Because inv.TY already exists, holding inv.TYX stores it as inv(2).TY, and the original
    // inv.TY keeps "held". Releasing then moves inv(2).TY to inv(2).TYX and inv.TY to inv.TYX,
    // which is free again, so the first released bytes end up under inv(2).TYX.
    queue.holdAll();
    EXPECT_EQ(queue.heldReports(), (Names{"inv(2).TY", "inv.TY"}));
    EXPECT_EQ(ReadFileBytes(folder.file("inv.TY")), "held");
    queue.releaseAll();
    EXPECT_EQ(queue.releasedReports(), (Names{"inv(2).TYX", "inv.TYX"}));
    EXPECT_EQ(ReadFileBytes(folder.file("inv(2).TYX")), "released");
}

// The ByCommand calls touch only the TYX type, held TY and released TYX, and leave TD, TX and TYD
// in place; emptyHeld and emptyReleased remove every listed report.
TEST_F(QueueDirectoryTest, EmptyByCommandTakesTheTyxTypeOnlyButTheButtonTakesAll) {
    files({"A.TY", "B.TD", "C.TX", "D.TYX", "E.TYD"});
    QueueDirectory queue = queueListing("Y", "Y", "Y");
    queue.emptyHeldByCommand();
    queue.emptyReleasedByCommand();
    EXPECT_EQ(queue.heldReports(), (Names{"B.TD", "C.TX"}));
    EXPECT_EQ(queue.releasedReports(), Names{"E.TYD"});

    queue.emptyHeld();
    queue.emptyReleased();
    EXPECT_TRUE(queue.heldReports().empty());
    EXPECT_TRUE(queue.releasedReports().empty());
}

// The missing name yields one dialog whose text ends with ": GONE.TY", nine characters. The
// present A.TY is still deleted, so one failure does not stop the rest.
TEST_F(QueueDirectoryTest, DeleteSelectedTellsEachFileThatCannotBeDeleted) {
    files({"A.TY"});
    QueueDirectory queue = queueListing("Y", "Y", "Y");
    test::ScriptedDialogs dialogs;
    queue.deleteSelected({"GONE.TY", "A.TY"}, dialogs);
    EXPECT_TRUE(queue.heldReports().empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.substr(dialogs.shown[0].text.size() - 9), ": GONE.TY");
}

} // namespace
} // namespace tyx
