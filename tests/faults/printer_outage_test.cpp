// The printer gone while reports are released: the console holds them with a reason instead of deleting
// them, and they print once the printer is back and they are released again.

#include "fakes/run_program.h"
#include "faults/fault_support.h"
#include "faults/reliability_record.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

constexpr auto kWait = 40s;

TEST(PrinterOutage, ReportsAreHeldWhileThePrinterIsGoneAndPrintWhenReleasedAgain) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    const Stopwatch clock;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    ASSERT_TRUE(console.start());
    console.queue().writeBytes("before.TYX", ReportBytes("before", 3));
    ASSERT_EQ(printer.waitForJobs(1, kWait).size(), 1u) << console.output();

    // The scheduler can only be stopped when it was started here; otherwise the queue refuses jobs.
    const bool schedulerStopped = printer.schedulerStartedHere();
    if (schedulerStopped)
        printer.stopScheduler();
    else
        ASSERT_EQ(RunProgram({"cupsreject", CupsQueue::kName}).exitCode, 0);
    const Lines names = {"out1", "out2", "out3"};
    for (const std::string& name : names)
        console.queue().writeBytes(name + ".TYX", ReportBytes(name, 3));
    const Lines held = {"out1.TY", "out2.TY", "out3.TY"};
    ASSERT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()) == held; }, kWait))
        << testing::PrintToString(console.queueFiles()) << console.output();
    const std::string output = console.output();
    EXPECT_NE(output.find("out1.TY ("), std::string::npos) << output; // held with its reason

    if (schedulerStopped)
        ASSERT_TRUE(printer.startScheduler());
    else
        ASSERT_EQ(RunProgram({"cupsaccept", CupsQueue::kName}).exitCode, 0);
    EXPECT_TRUE(printer.waitForJobs(0, 0s).empty());
    console.deliver("release.CMD", {"RELEASE_ALL"});
    const Lines texts = JobTexts(printer.waitForJobs(3, kWait));
    ASSERT_EQ(texts.size(), 3u) << console.output();
    for (const std::string& name : names)
        EXPECT_EQ(CountContaining(texts, "Tail of " + name), 1) << name;
    EXPECT_TRUE(WaitUntil([&] { return QueueEntries(console.queueFiles()).empty(); }, 10s));
    RecordReliability("2",
                      schedulerStopped ? "CUPS scheduler stopped while 3 reports are released"
                                       : "CUPS queue rejecting jobs (cupsreject; cupsd was not started by "
                                         "the test) while 3 reports are released",
                      "all 3 held as .TY with the reason logged, none deleted; after the printer was back "
                      "and RELEASE_ALL, each printed once",
                      clock.seconds());
}

} // namespace
} // namespace tyx::test
