/*
 * Checks that InstanceLock counts a lock held by another process but not a second lock taken in
 * the same process, and that the count drops once that process ends. It also checks that the lock
 * never creates a file through a symlink planted at its name. Last, it checks that
 * ClearTempDirectories empties both work folders but leaves the lock file in place.
 */
#include "fakes/test_support.h"
#include "startup/instance_lock.h"
#include "startup/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tyx {
namespace {

// Runs a second process that holds the lock until the returned pipe is closed.
struct SecondInstance {
    pid_t pid = -1;
    int release = -1;

    // The two pipes order a handshake. The child writes on ready once it holds the lock, and the
    // parent blocks reading ready, so the lock exists before this constructor returns. If either
    // pipe fails, pid stays -1.
    explicit SecondInstance(const std::string& folder) {
        int ready[2];
        int hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            // The child then blocks on hold. _exit runs no destructors, so the lock ends only when
            // the process ends.
            InstanceLock lock(folder);
            char c = 'r';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(hold[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        release = hold[1];
    }
    // Closing the write end gives the child end of file on its read. waitpid then waits for it to
    // exit, so the lock is gone before the next check.
    void stop() {
        ::close(release);
        ::waitpid(pid, nullptr, 0);
    }
};

TEST(InstanceLock, SeesOtherProcessesButNotItself) {
    test::TemporaryFolder folder;
    InstanceLock mine(folder.path());
    // A second lock in the same process must not count as another instance.
    InstanceLock mineAgain(folder.path());
    EXPECT_FALSE(mine.otherInstanceRuns());

    SecondInstance other(folder.path());
    ASSERT_GT(other.pid, 0);
    EXPECT_TRUE(mine.otherInstanceRuns());
    other.stop();
    EXPECT_FALSE(mine.otherInstanceRuns());
}

TEST(InstanceLock, NeverFollowsALinkPlantedUnderItsName) {
    test::TemporaryFolder folder;
    const std::string target = folder.file("authorized_keys");
    // The link points at a file that does not exist yet, so any write through the link would
    // create it.
    ASSERT_EQ(::symlink(target.c_str(), folder.file(kInstanceLockName).c_str()), 0);
    InstanceLock lock(folder.path());
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(lock.otherInstanceRuns());
}

TEST(TempDirectory, ClearingKeepsTheLockAndEmptiesBothFolders) {
    test::TemporaryFolder folder;
    EnsureTempDirectories(folder.path());
    InstanceLock lock(folder.path());
    // One leftover sits in the top folder and one in its Temp subfolder.
    folder.write("123.$$1", {"x"});
    folder.write("Temp/copy.tyx", {"x"});
    ClearTempDirectories(folder.path());
    EXPECT_FALSE(std::filesystem::exists(folder.file("123.$$1")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("Temp/copy.tyx")));
    EXPECT_TRUE(std::filesystem::exists(folder.file(kInstanceLockName)));
}

} // namespace
} // namespace tyx
