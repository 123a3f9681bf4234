// The printer system gone, or the printer refusing jobs, while reports are released: nothing is lost, and
// each report prints once.

#include "fakes/run_program.h"
#include "faults/fault_support.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

constexpr auto kWait = 40s;

// A scheduler that does not answer is a passing state: the reports wait released (none held with a
// false reason) and print by themselves once it is back.
TEST(PrinterOutage, ReportsWaitWhileTheSchedulerIsDownAndPrintWhenItIsBack) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    const Stopwatch clock;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    if (!printer.schedulerStartedHere())
        GTEST_SKIP() << "cupsd was not started by the test, so it may not be stopped";
    ConsoleProcess console(PrintOnTestQueueSettings());
    ASSERT_TRUE(console.start());
    console.queue().writeBytes("before.TYX", ReportBytes("before", 3));
    ASSERT_EQ(printer.waitForJobs(1, kWait).size(), 1u) << console.output();

    printer.stopScheduler();
    const Lines names = {"out1", "out2", "out3"};
    for (const std::string& name : names)
        console.deliver(name + ".TYX", {"[HEADER]", "[DATA]", "{\\N}Tail of " + name});
    const Lines released = {"out1.TYX", "out2.TYX", "out3.TYX"};
    std::this_thread::sleep_for(12s); // two tries at least
    EXPECT_EQ(QueueEntries(console.queueFiles()), released) << console.output();
    EXPECT_NE(console.output().find("does not answer"), std::string::npos) << console.output();

    const Stopwatch back;
    ASSERT_TRUE(printer.startScheduler());
    const Lines texts = JobTexts(printer.waitForJobs(3, 90s));
    ASSERT_EQ(texts.size(), 3u) << console.output();
    for (const std::string& name : names)
        EXPECT_EQ(CountContaining(texts, "Tail of " + name), 1) << name;
    EXPECT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()).empty(); }, 10s));
    RecordReliability("2", "CUPS scheduler stopped while 3 reports are released, started again 12 s later",
                      "all 3 waited released (none held) and printed once each by themselves, " +
                          std::to_string(int(back.seconds())) + " s after the scheduler was back",
                      clock.seconds());
}

// A printer that refuses jobs is the operator's to mend: the reports are held with the reason, and print
// once released again.
TEST(PrinterOutage, ReportsAreHeldWhileThePrinterRefusesJobsAndPrintWhenReleasedAgain) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    const Stopwatch clock;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    ASSERT_TRUE(console.start());
    ASSERT_EQ(RunProgram({"cupsreject", CupsQueue::kName}).exitCode, 0);
    const Lines names = {"out1", "out2", "out3"};
    for (const std::string& name : names)
        console.queue().writeBytes(name + ".TYX", ReportBytes(name, 3));
    const Lines held = {"out1.TY", "out2.TY", "out3.TY"};
    ASSERT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()) == held; }, kWait))
        << testing::PrintToString(console.queueFiles()) << console.output();
    const std::string output = console.output();
    EXPECT_NE(output.find("out1.TY ("), std::string::npos) << output; // held with its reason

    ASSERT_EQ(RunProgram({"cupsaccept", CupsQueue::kName}).exitCode, 0);
    EXPECT_TRUE(printer.waitForJobs(0, 0s).empty());
    console.deliver("release.CMD", {"RELEASE_ALL"});
    const Lines texts = JobTexts(printer.waitForJobs(3, kWait));
    ASSERT_EQ(texts.size(), 3u) << console.output();
    for (const std::string& name : names)
        EXPECT_EQ(CountContaining(texts, "Tail of " + name), 1) << name;
    EXPECT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()).empty(); }, 10s));
    RecordReliability("2b", "CUPS queue rejecting jobs (cupsreject) while 3 reports are released",
                      "all 3 held as .TY with the reason logged, none deleted; after cupsaccept and "
                      "RELEASE_ALL, each printed once",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
