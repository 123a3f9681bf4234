/*
 * Tests TakeQueueEntry, which copies a queue entry into a folder of the console's own and gives a
 * ReadRefusal when it does not take the entry. Each case plants a different kind of object under a
 * report name in the queue folder. The test checks that the refusal, the copied flag and the
 * existence of the copy agree.
 */
#include "common/files.h"
#include "fakes/test_support.h"
#include "queue/queue_entry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {
namespace {

// A member of the queue's group can put anything under an entry's name: only a regular file with no
// other name is taken.
TEST(QueueEntryTest, OnlyARegularFileWithNoOtherNameIsTaken) {
    test::TemporaryFolder queue;
    test::TemporaryFolder own;
    const std::string secret = own.writeBytes("secret", "PRIVATE KEY");
    std::filesystem::create_symlink(secret, queue.file("LINK.TYX"));
    // The hard link gives the private file a second name, so it is refused although it is a
    // regular file.
    ASSERT_EQ(::link(secret.c_str(), queue.file("HARD.TYX").c_str()), 0);
    ASSERT_EQ(::mkfifo(queue.file("FIFO.TYX").c_str(), 0600), 0);
    std::filesystem::create_directory(queue.file("DIR.TYX"));
    queue.writeBytes("R.TYX", "report");
    const struct {
        const char* name;
        ReadRefusal refusal;
    } cases[] = {
        {"LINK.TYX", ReadRefusal::NotRegular}, {"HARD.TYX", ReadRefusal::NotRegular},
        {"FIFO.TYX", ReadRefusal::NotRegular}, {"DIR.TYX", ReadRefusal::NotRegular},
        {"GONE.TYX", ReadRefusal::Missing},    {"R.TYX", ReadRefusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy is removed before each case, so its existence shows that case's result alone.
        std::filesystem::remove(own.file("copy"));
        const TakenEntry taken = TakeQueueEntry(queue.file(c.name), own.file("copy"));
        EXPECT_EQ(taken.refusal, c.refusal);
        EXPECT_EQ(taken.copied, c.refusal == ReadRefusal::None);
        EXPECT_EQ(std::filesystem::exists(own.file("copy")), taken.copied);
    }
    // The last case is the regular file, so its copy is the one that remains.
    EXPECT_EQ(ReadFileBytes(own.file("copy")), "report");
}

} // namespace
} // namespace tyx
