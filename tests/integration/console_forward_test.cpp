#include "common/files.h"
#include "fakes/local_ports.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

using Lines = std::vector<std::string>;
constexpr auto kWait = std::chrono::seconds(40);

// The number of pictures a PDF file holds, as pdfimages lists them below its two heading lines.
int PictureCount(const std::string& pdf) {
    const std::string listing = RunProgram({"pdfimages", "-list", pdf}).output;
    int lines = 0;
    for (const char c : listing)
        lines += c == '\n';
    return lines - 2;
}

// Two consoles on this machine: the first forwards a report with two pictures to the second, named
// with its port in SEND_TO, and the second prints it.
TEST(ConsoleForward, ReportWithTwoPicturesIsPrintedByTheConsoleItWasSentTo) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    TemporaryFolder pictures;
    const std::string examples = std::string(TYX_SOURCE_DIR) + "/examples";
    // The sending console reads pictures from the folders READ_PATHS names, besides its own.
    ConsoleProcess sender({"PRINT_TYX=Y", "READ_PATHS=" + examples + ":" + pictures.path()});
    ConsoleProcess receiver(PrintOnTestQueueSettings());
    const std::string logo = examples + "/logo.png";
    const std::string stamp = pictures.file("stamp.png");
    std::filesystem::copy_file(logo, stamp);
    sender.deliver("june.TYX", {"SEND_TO=127.0.0.1:" + std::to_string(receiver.tcpPort()), "TM=720", "LM=720",
                                "[HEADER]", "[DATA]", "{PIC=" + logo + ",0,0,1600,800}",
                                "{PIC=" + stamp + ",2000,0,800,400}", "{\\N}Forwarded report"});
    ASSERT_TRUE(receiver.start());
    // The sender gives a peer 20 seconds without an answer; a loaded machine may take a while to start
    // the receiver, so the sender starts once the receiver listens.
    ASSERT_TRUE(WaitUntil([&] { return Answers(receiver.tcpPort()); }, kWait)) << receiver.output();
    ASSERT_TRUE(sender.start());

    const Lines jobs = printer.waitForJobs(1, kWait);
    ASSERT_EQ(jobs.size(), 1u) << sender.output() << receiver.output();
    const std::string text = PdfText(jobs[0]);
    EXPECT_NE(text.find("Forwarded report"), std::string::npos) << text;
    EXPECT_EQ(PictureCount(jobs[0]), 2);
    // The pictures stay beside the reports of the receiving queue, byte for byte.
    EXPECT_EQ(ReadFileBytes(receiver.queue().file("logo.png")), ReadFileBytes(logo));
    EXPECT_EQ(ReadFileBytes(receiver.queue().file("stamp.png")), ReadFileBytes(stamp));
    EXPECT_TRUE(WaitUntil([&] { return sender.queueFiles().empty(); }, kWait))
        << testing::PrintToString(sender.queueFiles());
}

} // namespace
} // namespace tyx::test
