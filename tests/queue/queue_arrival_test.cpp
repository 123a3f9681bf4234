/*
 * Checks how a finished part file enters the queue folder. MoveIntoQueue renames it to its wanted
 * name and returns the stored path. If that name is taken, it picks a numbered name beside it and
 * reports the change through the optional callback. It refuses reserved names and missing parts,
 * returning nothing. RemoveStaleParts clears only part files older than a given idle time.
 */
#include "common/files.h"
#include "fakes/test_support.h"
#include "queue/queue_arrival.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Names = std::vector<std::string>;

TEST(QueueArrivalTest, AnArrivalUnderATakenNameIsStoredBesideItAndSaysSo) {
    test::TemporaryFolder queue;
    queue.writeBytes("invoice.TYX", "first");
    queue.writeBytes(".invoice.TYX.part", "second");
    std::string status;
    // The number goes before the extension, so invoice.TYX becomes invoice(2).TYX, and the file
    // already under the first name is left as it was.
    const auto stored = MoveIntoQueue(queue.file(".invoice.TYX.part"), queue.file("invoice.TYX"),
                                      [&status](const std::string& text) { status = text; });
    EXPECT_EQ(stored, queue.file("invoice(2).TYX"));
    EXPECT_EQ(queue.fileNames(), (Names{"invoice(2).TYX", "invoice.TYX"}));
    EXPECT_EQ(ReadFileBytes(queue.file("invoice.TYX")), "first");
    EXPECT_EQ(ReadFileBytes(queue.file("invoice(2).TYX")), "second");
    EXPECT_NE(status.find("invoice.TYX -> invoice(2).TYX"), std::string::npos) << status;
}

// An arrival may not take a name the console keeps for itself, even while no file has it yet.
TEST(QueueArrivalTest, AnArrivalUnderAReservedNameIsRefused) {
    test::TemporaryFolder queue;
    // Case is ignored, as TYX-JOBS.LOG.1 shows. A refused move leaves the part file where it was
    // and creates nothing.
    for (const char* name : {"tyx-jobs.log", "TYX-JOBS.LOG.1", ".tyx-queue.lock", "00000000.$$$",
                             "a.TYX.$$$$", "b.TYX.part", "dir.tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsReservedQueueName(name));
        queue.writeBytes("arrival.part", "forged");
        EXPECT_FALSE(MoveIntoQueue(queue.file("arrival.part"), queue.file(name)));
        EXPECT_EQ(queue.fileNames(), Names{"arrival.part"});
    }
    // A reserved word inside a longer name, or $$$ before the extension, does not make the name
    // reserved.
    for (const char* name : {"tyx-jobs.TYX", "invoice.TYX", "a.$$$.TYX"})
        EXPECT_FALSE(IsReservedQueueName(name)) << name;
}

TEST(QueueArrivalTest, AnArrivalUnderAFreeNameKeepsItQuietly) {
    test::TemporaryFolder queue;
    queue.writeBytes("a.TYX.part", "report");
    bool told = false;
    EXPECT_EQ(MoveIntoQueue(queue.file("a.TYX.part"), queue.file("a.TYX"),
                            [&told](const std::string&) { told = true; }),
              queue.file("a.TYX"));
    // The callback runs only when the stored name differs from the one asked for.
    EXPECT_FALSE(told);
    EXPECT_EQ(queue.fileNames(), Names{"a.TYX"});
}

TEST(QueueArrivalTest, AMissingPartIsNotMovedAndNothingAppears) {
    test::TemporaryFolder queue;
    EXPECT_FALSE(MoveIntoQueue(queue.file("gone.part"), queue.file("gone.TYX")));
    EXPECT_TRUE(queue.fileNames().empty());
}

TEST(QueueArrivalTest, OnlyPartFilesOlderThanTheIdleTimeAreRemovedAtStart) {
    test::TemporaryFolder queue;
    for (const char* name : {".old.TYX.part", "old.TYX.part", ".new.TYX.part", "old.TYX", "old.TY"})
        queue.writeBytes(name, "x");
    // Set two minutes back against an idle time of 60 seconds, so the old part files, hidden or
    // not, are removed. The new part file and the non-part files stay even when they are old.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const char* name : {".old.TYX.part", "old.TYX.part", "old.TYX", "old.TY"})
        std::filesystem::last_write_time(queue.file(name), longAgo);
    RemoveStaleParts(queue.path(), std::chrono::seconds(60));
    EXPECT_EQ(queue.fileNames(), (Names{".new.TYX.part", "old.TY", "old.TYX"}));
}

} // namespace
} // namespace tyx
