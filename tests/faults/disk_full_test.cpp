// A full queue disk is a passing state: a listing that cannot be converted for want of room waits
// released, not held, and prints by itself once there is room again.

#include "common/files.h"
#include "fakes/run_program.h"
#include "faults/fault_support.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Fills the disk of folder with one file, filler, until a write fails.
void FillDisk(const std::string& filler) {
    std::FILE* file = std::fopen(filler.c_str(), "wb");
    const std::string block(64 * 1024, 'x');
    while (file && std::fwrite(block.data(), 1, block.size(), file) == block.size() &&
           std::fflush(file) == 0) {
    }
    if (file)
        std::fclose(file);
}

TEST(DiskFull, AListingWaitsWhileTheQueueDiskIsFullAndPrintsWhenThereIsRoom) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    const std::string queue = console.queue().path();
    if (RunProgram({"mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", queue}).exitCode != 0)
        GTEST_SKIP() << "a small disk for the queue needs mount (root, outside a restricted container)";
    struct Unmount {
        std::string folder;
        ~Unmount() { RunProgram({"umount", "-l", folder}); }
    } unmount{queue};
    const Stopwatch clock;
    ASSERT_TRUE(console.start());
    Lines listing;
    for (int line = 0; line < 3000; ++line)
        listing.push_back("line " + std::to_string(line) + " of a listing that needs room to be converted");
    listing.push_back("Tail of full.");
    console.deliver("full.TX", listing); // held until the disk is full
    FillDisk(console.queue().file("filler"));
    std::filesystem::rename(console.queue().file("full.TX"), console.queue().file("full.TXT"));
    std::this_thread::sleep_for(12s); // two tries at least
    EXPECT_EQ(QueueEntries(console.queueFiles()), Lines{"full.TXT"}) << console.output();
    EXPECT_NE(console.output().find("no room left"), std::string::npos) << console.output();

    const Stopwatch room;
    std::filesystem::remove(console.queue().file("filler"));
    const Lines jobs = printer.waitForJobs(1, 90s);
    ASSERT_EQ(jobs.size(), 1u) << console.output();
    EXPECT_EQ(CountContaining(JobTexts(jobs), "Tail of full."), 1);
    EXPECT_TRUE(QueueEntries(console.queueFiles()).empty());
    RecordReliability("7", "queue folder on a 4 MB disk filled up, a listing released; room made 12 s later",
                      "the listing waited released (not held), the status and journal saying why; it printed "
                      "by itself " +
                          std::to_string(int(room.seconds())) + " s after there was room",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
