// An FTP server that breaks a download half way: the remote file stays on the server, nothing of it is
// printed, and the next poll fetches and prints it whole.

#include "common/files.h"
#include "faults/fault_support.h"
#include "faults/faulty_ftp_server.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;

// The first poll runs at start, the next one 20 s after it.
constexpr auto kNextPollWait = 45s;

TEST(FtpDrop, ADownloadBrokenHalfWayIsFetchedWholeAtTheNextPoll) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    const Stopwatch clock;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    FaultyFtpServer server;
    ASSERT_TRUE(server.running());
    std::filesystem::create_directory(server.root().file("in"));
    // abort: a 426 answer; cut: the session dies; short: half the file and a false "226 complete".
    const std::vector<std::string> names = {"abort1", "cut1", "short1"};
    for (const std::string& name : names)
        server.root().writeBytes("in/" + name + ".TYX", LargeReportBytes(name, 40000));
    TemporaryFolder connections;
    ConsoleProcess console(PollingSettings(connections, server.host()));
    ASSERT_TRUE(console.start());

    // Waits until the server has broken all three, so the checks below see the state after the
    // failed poll and not before it.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
                return server.brokeDownloadOf(name + ".TYX");
            });
        },
        20s))
        << console.output();
    // The broken poll has ended: nothing taken, nothing deleted on the server.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // A .part file is a download still being written; once none is left, the broken poll
            // is done with the queue.
            const std::vector<std::string> files = console.queueFiles();
            return std::none_of(files.begin(), files.end(),
                                [](const std::string& file) { return file.ends_with(".part"); });
        },
        5s));
    // Nothing of the broken downloads reached the queue as a report, and every remote file is
    // still there to fetch again.
    EXPECT_TRUE(QueueEntries(console.queueFiles()).empty());
    for (const std::string& name : names)
        EXPECT_TRUE(FileExists(server.root().file("in/" + name + ".TYX"))) << name;
    // With count 0 and no wait, waitForJobs returns the jobs there are now, so empty means nothing
    // printed.
    EXPECT_TRUE(printer.waitForJobs(0, 0s).empty());

    // kNextPollWait covers the 20 s until the next poll, plus the downloads and printing.
    const std::vector<std::string> texts = JobTexts(printer.waitForJobs(3, kNextPollWait));
    ASSERT_EQ(texts.size(), 3u) << console.output();
    for (const std::string& name : names)
        EXPECT_EQ(CountContaining(texts, "Tail of " + name), 1) << name;
    // After whole downloads the console removes the remote files, so the in folder must end empty.
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::is_empty(server.root().file("in")); }, 5s));
    RecordReliability("4",
                      "FTP server breaks the first download of 3 reports half way (426 answer; session "
                      "killed; half the file with a false 226)",
                      "all 3 kept on the server and not printed; the next poll fetched them, each printed "
                      "once, whole, then deleted on the server",
                      clock.seconds());
}

TEST(FtpDrop, ATrickleFromTheServerHoldsPrintingOnlySeconds) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    const Stopwatch clock;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    // 40 kB at 200 bytes a second: more than three minutes for the whole file.
    FaultyFtpServer server(200);
    ASSERT_TRUE(server.running());
    std::filesystem::create_directory(server.root().file("in"));
    server.root().writeBytes("in/slow.TYX", LargeReportBytes("slow", 40000));
    TemporaryFolder connections;
    ConsoleProcess console(PollingSettings(connections, server.host()));
    ASSERT_TRUE(console.start());
    // slow.TYX.part in the queue shows the slow download has begun, so the local report is
    // delivered while it runs.
    ASSERT_TRUE(WaitUntil([&] { return FileExists(console.queue().file("slow.TYX.part")); }, 20s))
        << console.output();
    // held starts as the local report arrives, so it measures how long the trickle delays its
    // printing.
    const Stopwatch held;
    console.deliver("local.TYX", {"[HEADER]", "[DATA]", "Tail of local"});

    const std::vector<std::string> texts = JobTexts(printer.waitForJobs(1, 30s));
    const double seconds = held.seconds();
    ASSERT_EQ(texts.size(), 1u) << console.output();
    EXPECT_EQ(CountContaining(texts, "Tail of local"), 1);
    // Under 15 s means printing waited seconds, not the minutes the whole download needs.
    EXPECT_LT(seconds, 15.0);
    // The cut-short download leaves no report in the queue, and the file stays on the server.
    EXPECT_FALSE(FileExists(console.queue().file("slow.TYX")));
    EXPECT_TRUE(FileExists(server.root().file("in/slow.TYX")));
    RecordReliability("4b",
                      "FTP server that sends 200 bytes a second (a 40 kB report) while a report waits in "
                      "the queue",
                      "the download given up after 5 s below 1 KB/s, the report kept on the server and "
                      "nothing of it stored; the waiting report printed " +
                          std::to_string(static_cast<int>(seconds + 0.5)) + " s after it arrived",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
