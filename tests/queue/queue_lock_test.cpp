/*
 * Tests QueueLock, which claims a queue folder for one console through a lock file named
 * kQueueLockName holding the holder's process id and a newline. A lock that is not held carries a
 * refusal text. When another console holds the folder, that text names the folder and the holder's
 * process id; for a planted link it names the lock file.
 */
#include "common/files.h"
#include "fakes/test_support.h"
#include "queue/queue_lock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tyx {
namespace {

// An flock belongs to the open file, so a second lock of this process stands for a second console.
TEST(QueueLockTest, ASecondConsoleOnTheFolderIsRefusedWithTheFolderAndTheHoldersProcessId) {
    test::TemporaryFolder queue;
    {
        const QueueLock first(queue.path());
        ASSERT_TRUE(first.held());
        EXPECT_EQ(ReadFileBytes(queue.file(kQueueLockName)), std::to_string(::getpid()) + "\n");
        const QueueLock second(queue.path());
        EXPECT_FALSE(second.held());
        EXPECT_NE(second.refusal().find(queue.path()), std::string::npos) << second.refusal();
        EXPECT_NE(second.refusal().find(std::to_string(::getpid())), std::string::npos) << second.refusal();
    }
    // The end of the block destroys both locks, which frees the folder for a new one.
    EXPECT_TRUE(QueueLock(queue.path()).held());
}

// A symlink at the lock name is refused rather than followed, and its target keeps "keep".
TEST(QueueLockTest, ALinkPlantedUnderTheLockNameIsRefusedAndItsTargetLeftAlone) {
    test::TemporaryFolder queue, elsewhere;
    const std::string target = elsewhere.writeBytes("target", "keep");
    std::filesystem::create_symlink(target, queue.file(kQueueLockName));
    const QueueLock lock(queue.path());
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.refusal().find(queue.file(kQueueLockName)), std::string::npos) << lock.refusal();
    EXPECT_EQ(ReadFileBytes(target), "keep");
}

} // namespace
} // namespace tyx
