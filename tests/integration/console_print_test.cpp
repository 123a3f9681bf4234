#include "fakes/run_program.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

using Lines = std::vector<std::string>;
// A pass runs every five seconds; three reports and a command file take two or three passes.
constexpr auto kWait = std::chrono::seconds(40);

TEST(ConsolePrint, PrintsReportListingAndDataFileThenEndsOnShutdownCommand) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    const std::string form =
        console.home().write("form.tyx", {"TM=720", "LM=720", "[HEADER]", "[DATA]", "Invoice for @NAME"});
    console.deliver("report.TYX", {"TM=720", "LM=720", "[HEADER]", "[DATA]", "Quarterly report"});
    console.deliver("listing.TXT", {"Listing line one", "Listing line two"});
    console.deliver("invoice.TYD", {"TEMPLATE=" + form, "@NAME=Smith", "DOIT"});
    ASSERT_TRUE(console.start());

    Lines texts;
    for (const std::string& job : printer.waitForJobs(3, kWait))
        texts.push_back(PdfText(job));
    std::sort(texts.begin(), texts.end());
    ASSERT_EQ(texts.size(), 3u) << console.output() << testing::PrintToString(console.queueFiles());
    EXPECT_NE(texts[0].find("Invoice for Smith"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("Listing line one"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("Listing line two"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("Quarterly report"), std::string::npos) << texts[2];

    console.deliver("stop.CMD", {"SHUTDOWN"});
    EXPECT_EQ(console.waitForExit(kWait), 0) << console.output();
    // SHUTDOWN ends the console before its file is deleted; the next start deletes it unexecuted.
    EXPECT_EQ(console.queueFiles(), Lines{"stop.CMD"});
}

} // namespace
} // namespace tyx::test
