#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "fakes/fixed_clock.h"
#include "fakes/manual_timer.h"
#include "fakes/no_zip.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_process_starter.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "queue/processing_loop.h"
#include "queue/queue_directory.h"
#include "queue/report_processor.h"
#include "queue/tcp_sender.h"
#include "queue/work_marker.h"
#include "report/zip.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

Settings ListingAllTypes() {
    Settings settings;
    for (const char* key : {"PRINT_TYX", "PRINT_TYD", "PRINT_TXT"})
        settings.set(key, "Y");
    return settings;
}

class ProcessingLoopTest : public testing::Test {
protected:
    ProcessingLoopTest() {
        queue.setQueueOpen(true);
        loop.setListeners({[this](const LoopStatus& shown) {
                               status.push_back(shown.text);
                               idle.push_back(shown.idle);
                           },
                           {},
                           {},
                           [this](const std::string& line) { journal.push_back(line); }});
        loop.start();
    }

    // One pass to its end: the pass timer fires, then once more for each report the pass takes.
    bool firePass() {
        if (!passTimer.fire())
            return false;
        while (loop.inPass())
            if (!passTimer.fire())
                return false;
        return true;
    }

    // The files of the queue folder, sorted.
    Lines queueFiles() const { return folder.fileNames(); }
    // The texts of every page of the one document printed.
    std::vector<Lines> printedPages() const {
        return printer.printed.size() == 1 ? printer.printed[0].pages : std::vector<Lines>{};
    }

    test::TemporaryFolder folder;
    test::TemporaryFolder temp;
    Settings settings = ListingAllTypes();
    test::ScriptedDialogs dialogs;
    test::RecordingPrinter printer;
    test::RecordingProcessStarter processes;
    test::RecordingShell shell;
    test::FixedClock clock;
    test::NoZip zip;
    ConsoleServices services{settings, dialogs, printer,        processes,  shell,
                             clock,    zip,     "/opt/tyx/tyx", temp.path()};
    QueueDirectory queue{folder.path(), ListedTypes::fromSettings(settings)};
    ReportProcessor processor{queue, services};
    test::ManualTimer passTimer;
    test::ManualTimer watchdog;
    int shutdowns = 0;
    ProcessingLoop loop{queue, processor, passTimer, watchdog, {[this] { ++shutdowns; }, {}, {}}};
    Lines status;
    std::vector<bool> idle; // beside each status text: whether it said the loop is idle
    Lines journal;
};

TEST_F(ProcessingLoopTest, EachPassRunsOneCommandFileAndNoReport) {
    folder.write("A.CMD", {"close_queue"});
    folder.write("B.CMD", {"  open_queue  ", "OPEN_QUEUE now"});
    folder.write("C.CMD", {"HOLD_ALL"});
    folder.write("R.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    EXPECT_EQ(passTimer.interval(), 5000);

    ASSERT_TRUE(firePass());
    EXPECT_FALSE(queue.queueOpen());
    EXPECT_EQ(queueFiles(), (Lines{"B.CMD", "C.CMD", "R.TYX"}));
    ASSERT_TRUE(firePass());
    EXPECT_TRUE(queue.queueOpen());
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), Lines{"R.TY"});
    EXPECT_TRUE(queue.queueOpen());
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_TRUE(passTimer.isActive());
}

TEST_F(ProcessingLoopTest, ShutdownEndsThroughTheWindowAndLeavesItsFile) {
    folder.write("A.CMD", {"SHUTDOWN", "CLOSE_QUEUE"});
    ASSERT_TRUE(firePass());
    EXPECT_EQ(shutdowns, 1);
    EXPECT_TRUE(queue.queueOpen());
    EXPECT_EQ(queueFiles(), Lines{"A.CMD"});
    EXPECT_FALSE(passTimer.isActive());
}

TEST_F(ProcessingLoopTest, EmptyCommandFileIsDeleted) {
    folder.writeBytes("A.CMD", "");
    ASSERT_TRUE(firePass());
    EXPECT_TRUE(queueFiles().empty());
}

// A command file too large to be one (a line without end, dropped to take the memory) runs nothing, is
// held with its reason once, and the report after it prints at the next pass.
TEST_F(ProcessingLoopTest, ACommandFileTooLargeIsHeldOnceAndReportsGoOn) {
    folder.writeBytes("A.CMD", "CLOSE_QUEUE\r\n" + std::string(kMaxCommandFileBytes, 'x'));
    folder.write("R.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_TRUE(firePass());
    EXPECT_TRUE(queue.queueOpen());
    EXPECT_EQ(queueFiles(), (Lines{"A.CM", "R.TYX"}));
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_NE(journal[0].find("A.CM"), std::string::npos);
    ASSERT_TRUE(firePass());
    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ProcessingLoopTest, ListingsArePrintedThroughTheirReportsAndAllFilesGo) {
    folder.write("X.TXT", {"first line", "second line"});
    folder.write("Y.PRN", {"printer listing"});
    ASSERT_TRUE(firePass());

    EXPECT_TRUE(queueFiles().empty());
    ASSERT_EQ(printer.printed.size(), 2u);
    EXPECT_EQ(printer.printed[0].setup.title, "X.TXT.TYX");
    EXPECT_EQ(printer.printed[1].setup.title, "Y.PRN.PRN");
    EXPECT_EQ(printer.printed[0].setup.destination.printer, "Office");
}

// A console killed while X.PRN.PRN printed leaves the listing beside its report: the restart makes the
// report anew from the listing and prints it once.
TEST_F(ProcessingLoopTest, AListingLeftWithItsReportByAKillPrintsOnceFromTheListing) {
    folder.write("Y.PRN", {"printer listing"});
    folder.write("Y.PRN.PRN", {"[HEADER]", "[DATA]", "half of it"});
    ASSERT_TRUE(firePass());

    EXPECT_TRUE(queueFiles().empty());
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].setup.title, "Y.PRN.PRN");
    EXPECT_EQ(printedPages(), (std::vector<Lines>{{"printer listing"}}));
}

TEST_F(ProcessingLoopTest, ReportWithoutPrinterGoesToThePrinterOfItsSourceType) {
    settings.set("TYD_PRINTER", "label writer");
    settings.set("TYX_PRINTER", "Office");
    const std::string form = folder.write("form.tpl", {"[HEADER]", "[DATA]", "Dear @NAME"});
    folder.write("A.TYD", {"TEMPLATE=" + form, "@NAME=Smith"});
    folder.write("B.TYX", {"[HEADER]", "[DATA]", "plain"});
    folder.write("C.TYX", {"PRINTER=LABEL WRITER", "[HEADER]", "[DATA]", "named"});
    ASSERT_TRUE(firePass());

    ASSERT_EQ(printer.printed.size(), 3u);
    Lines destinations;
    for (const auto& job : printer.printed)
        destinations.push_back(job.setup.title + " " + job.setup.destination.printer);
    EXPECT_EQ(destinations, (Lines{"A.TYD.TYX Label writer", "B.TYX Office", "C.TYX Label writer"}));
}

TEST_F(ProcessingLoopTest, SendToReportIsHandedOnWithItsForwardCopyAndPassedOverWhileItTravels) {
    folder.write("R.TYX", {"SEND_TO=server2", "[HEADER]", "[DATA]", "{PIC=/srv/logo.png,0,0,1,1}"});
    const auto queued = ReadFileBytes(folder.file("R.TYX"));
    std::vector<ForwardJob> forwarded;
    processor.setForwardHook([&](ForwardJob job) { forwarded.push_back(std::move(job)); });
    loop.setPassedOver([&](const std::string& name) {
        return std::any_of(forwarded.begin(), forwarded.end(),
                           [&](const ForwardJob& job) { return job.releasedName == name; });
    });
    ASSERT_TRUE(firePass());

    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0].host, "server2");
    EXPECT_EQ(forwarded[0].forwardList, (Lines{"/srv/logo.png", "R.TYX"}));
    EXPECT_EQ(ReadFileBytes(folder.file("R.TYX")), queued);
    // The copy that travels is the console's own, out of the queue folder others may write.
    EXPECT_EQ(forwarded[0].reportCopy.rfind(temp.path() + "/", 0), 0u) << forwarded[0].reportCopy;
    EXPECT_EQ(queueFiles(), Lines{"R.TYX"});
    // The loop goes on beside the forward, and leaves the report to it.
    folder.write("L.TYX", {"[HEADER]", "[DATA]", "local", "END_OF_FILE"});
    ASSERT_TRUE(firePass());
    EXPECT_EQ(forwarded.size(), 1u);
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].setup.title, "L.TYX");
    EXPECT_TRUE(passTimer.isActive());
}

// A report that went from console to console eight times is held, not sent on again.
TEST_F(ProcessingLoopTest, AReportForwardedEightTimesIsHeldNotSentOn) {
    std::vector<ForwardJob> forwarded;
    processor.setForwardHook([&](ForwardJob job) { forwarded.push_back(std::move(job)); });
    folder.write("R.TYX", {"FORWARDED=8", " SEND_TO=peer", "[HEADER]", "[DATA]", "again"});
    ASSERT_TRUE(firePass());
    EXPECT_TRUE(forwarded.empty());
    EXPECT_EQ(queueFiles(), Lines{"R.TY"});
}

// A pass takes one report per turn of the event loop: what arrives meanwhile is served between two
// reports, and a command file runs before the next report.
TEST_F(ProcessingLoopTest, APassTakesOneReportPerTurnAndACommandFileCutsIn) {
    for (const char* name : {"A", "B", "C"})
        folder.write(std::string(name) + ".TYX", {"[HEADER]", "[DATA]", name, "END_OF_FILE"});
    ASSERT_TRUE(passTimer.fire());
    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_TRUE(loop.inPass());
    EXPECT_EQ(passTimer.interval(), 0); // the next report on the next turn
    // A part file of a receive or a download is no report; a command file that arrives runs first.
    folder.write(".D.TYX.part", {"[HEADER]", "[DATA]", "half"});
    folder.write("X.CMD", {"CLOSE_QUEUE"});
    ASSERT_TRUE(passTimer.fire());
    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_FALSE(queue.queueOpen());
    EXPECT_FALSE(loop.inPass());
    EXPECT_EQ(passTimer.interval(), ProcessingLoop::kIntervalMs);
    queue.setQueueOpen(true);
    ASSERT_TRUE(firePass());
    EXPECT_EQ(printer.printed.size(), 3u);
    EXPECT_EQ(queueFiles(), Lines{".D.TYX.part"});
}

// A scheduler that does not answer is no fault of the reports: they stay released, and the loop tries
// again after a wait that grows to its longest, then prints them once the printer system is back. A
// report for another console goes meanwhile.
TEST_F(ProcessingLoopTest, ReportsWaitWhileThePrinterSystemIsSilentAndPrintWhenItAnswers) {
    printer.startStatus = {PrinterFailure::SystemUnavailable, ""};
    printer.listStatus = {PrinterFailure::SystemUnavailable, ""};
    std::vector<ForwardJob> forwarded;
    processor.setForwardHook([&](ForwardJob job) { forwarded.push_back(std::move(job)); });
    folder.write("A.TYX", {"[HEADER]", "[DATA]", "a", "END_OF_FILE"});
    folder.write("B.TYX", {"PRINTER=Office", "[HEADER]", "[DATA]", "b", "END_OF_FILE"});
    folder.write("C.TYX", {"SEND_TO=peer", "[HEADER]", "[DATA]", "c", "END_OF_FILE"});
    ASSERT_TRUE(firePass());
    ASSERT_EQ(forwarded.size(), 1u);
    std::filesystem::remove(folder.file("C.TYX")); // as its sender does once the peer has it
    std::filesystem::remove(forwarded[0].reportCopy);
    std::vector<int> waits{passTimer.interval()};
    for (int pass = 0; pass < 5; ++pass) {
        ASSERT_TRUE(firePass());
        waits.push_back(passTimer.interval());
    }
    EXPECT_EQ(waits, (std::vector<int>{5000, 10000, 20000, 40000, 60000, 60000}));
    EXPECT_EQ(queueFiles(), (Lines{"A.TYX", "B.TYX"}));
    EXPECT_NE(status.back().find(Message(Msg::PrinterSystemSilent)), std::string::npos) << status.back();

    printer.startStatus = {};
    printer.listStatus = {};
    ASSERT_TRUE(firePass());
    EXPECT_EQ(printer.printed.size(), 2u);
    EXPECT_TRUE(queueFiles().empty());
    EXPECT_EQ(passTimer.interval(), ProcessingLoop::kIntervalMs);
}

// The print server tells an idle loop from one at work by the state that comes with the text.
TEST_F(ProcessingLoopTest, TheStatusSaysIdleOnlyWhenAPassHasNothingLeftToDo) {
    ASSERT_TRUE(firePass());
    EXPECT_EQ(status, Lines{Message(Msg::WaitingForReports)});
    EXPECT_EQ(idle, std::vector<bool>{true});

    folder.write("A.TYX", {"[HEADER]", "[DATA]", "a", "END_OF_FILE"});
    status.clear();
    idle.clear();
    ASSERT_TRUE(firePass());
    EXPECT_EQ(status, (Lines{Message(Msg::ProcessingReports), Message(Msg::WaitingForReports)}));
    EXPECT_EQ(idle, (std::vector<bool>{false, true}));

    printer.startStatus = {PrinterFailure::SystemUnavailable, ""};
    folder.write("B.TYX", {"[HEADER]", "[DATA]", "b", "END_OF_FILE"});
    idle.clear();
    ASSERT_TRUE(firePass());
    EXPECT_EQ(idle, (std::vector<bool>{false, false})) << testing::PrintToString(status);
}

// Should the pass timer ever fall silent with work waiting, the watchdog starts the loop again and says so; a
// loop that turns, or has nothing to do, is left alone.
TEST_F(ProcessingLoopTest, TheWatchdogRestartsASilentLoopWithWorkWaiting) {
    EXPECT_TRUE(watchdog.isActive());
    ASSERT_TRUE(firePass());
    ASSERT_TRUE(watchdog.fire()); // the loop turned since the start
    passTimer.stop();             // as if its timer had been lost
    ASSERT_TRUE(watchdog.fire());
    EXPECT_FALSE(passTimer.isActive()); // nothing waits
    folder.write("R.TYX", {"[HEADER]", "[DATA]", "late", "END_OF_FILE"});
    ASSERT_TRUE(watchdog.fire());
    ASSERT_EQ(journal, Lines{Message(Msg::PrintServersLoopHadFallen)});
    ASSERT_TRUE(firePass());
    EXPECT_EQ(printer.printed.size(), 1u);
}

TEST_F(ProcessingLoopTest, OpenViewHandsTheReportToAViewerProcess) {
    folder.write("X.TYX", {"[HEADER]", "[DATA]", "OPEN_VIEW", "END_OF_FILE"});
    folder.writeBytes("EMPTY.TYX", "");
    ASSERT_TRUE(firePass());

    EXPECT_EQ(queueFiles(), Lines{"X.v"});
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0].program, "/opt/tyx/tyx");
    EXPECT_EQ(processes.started[0].arguments, Lines{folder.file("X.v")});
    EXPECT_TRUE(printer.printed.empty());
}

// A server without a display starts no viewer that nobody would see and that would never end.
TEST_F(ProcessingLoopTest, WithoutADisplayAnOpenViewReportIsHeldAndNoViewerStarts) {
    services.viewerProgram.clear();
    processor.setStatusListener([this](const std::string& text) { status.push_back(text); });
    folder.write("X.TYX", {"[HEADER]", "[DATA]", "OPEN_VIEW", "END_OF_FILE"});
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), Lines{"X.TY"});
    EXPECT_TRUE(processes.started.empty());
    EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const std::string& text) {
        return text.find(Message(Msg::ReportAsksToBeShown) + " X.TY") == 0;
    })) << testing::PrintToString(status);
}

TEST_F(ProcessingLoopTest, OnlyFourViewersRunAtOnceAndAFifthReportIsHeld) {
    Lines reasons;
    processor.setStatusListener([&](const std::string& text) { reasons.push_back(text); });
    const auto deliverOpenView = [&](const std::string& name) {
        folder.write(name + ".TYX", {"[HEADER]", "[DATA]", "OPEN_VIEW", "END_OF_FILE"});
        // An OPEN_VIEW report shortens the released list, which ends the pass.
        for (int pass = 0; pass < 3 && FileExists(folder.file(name + ".TYX")); ++pass)
            ASSERT_TRUE(firePass());
    };
    for (const char* name : {"A", "B", "C", "D", "E"})
        deliverOpenView(name);
    EXPECT_EQ(queueFiles(), (Lines{"A.v", "B.v", "C.v", "D.v", "E.TY"}));
    ASSERT_EQ(processes.started.size(), 4u);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("E.TY (OPEN_VIEW_MAX=4)"), std::string::npos);

    processes.started[1].running = false; // the operator closed B's viewer
    deliverOpenView("F");
    ASSERT_EQ(processes.started.size(), 5u);
    EXPECT_EQ(processes.started[4].arguments, Lines{folder.file("F.v")});
    deliverOpenView("G");
    EXPECT_EQ(processes.started.size(), 5u);
    EXPECT_TRUE(FileExists(folder.file("G.TY")));
}

TEST_F(ProcessingLoopTest, PaperSizeAndOrientationSetThePageAndMaxY) {
    Lines report{"PAPERSIZE=A4", "ORIENTATION=2", "PRINTER=label WRITER", "COPIES=3", "[HEADER]", "[DATA]"};
    for (int i = 1; i <= 60; ++i)
        report.push_back("L" + std::to_string(i) + "{\\N}");
    report.push_back("END_OF_FILE");
    folder.write("R.TYX", report);
    ASSERT_TRUE(firePass());

    ASSERT_EQ(printer.printed.size(), 1u);
    const DocumentSetup& setup = printer.printed[0].setup;
    EXPECT_EQ(setup.pageWidth, 16840);
    EXPECT_EQ(setup.pageLength, 11907);
    EXPECT_EQ(setup.orientation, 2);
    EXPECT_EQ(setup.copies, 3);
    EXPECT_EQ(setup.destination.printer, "Label writer");
    // 200 twips a line from 0: the line that passes MAXY 11407 (the 58th, at 11600) ends the page.
    ASSERT_EQ(printedPages().size(), 2u);
    EXPECT_EQ(printedPages()[0].back(), "L58");
    EXPECT_TRUE(queueFiles().empty());
}

TEST_F(ProcessingLoopTest, ReportsThatCannotBePrintedAreHeldNotLost) {
    printer.startStatus = {PrinterFailure::PrinterError, "job refused"};
    folder.write("R.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("N.TYX", {"no markers here", "Hello"});
    folder.write("S.TYX", {"SEND_TO=other", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_TRUE(firePass());

    EXPECT_EQ(queueFiles(), (Lines{"N.TY", "R.TY", "S.TY"}));
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_TRUE(passTimer.isActive());
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), (Lines{"N.TY", "R.TY", "S.TY"}));
}

// A report may come from anyone who reaches the queue: it must not print, forward or hang on a file the
// server's user can read elsewhere.
TEST_F(ProcessingLoopTest, FilesOutsideTheAllowedFoldersAreNeverReadAndTheReportIsHeld) {
    test::TemporaryFolder outside;
    const std::string secret = outside.write("secret", {"PRIVATE KEY"});
    ::mkfifo(folder.file("pipe").c_str(), 0600);
    std::vector<ForwardJob> forwarded;
    processor.setForwardHook([&](ForwardJob job) { forwarded.push_back(std::move(job)); });
    processor.setStatusListener([this](const std::string& text) { status.push_back(text); });
    const struct {
        const char* name;
        Lines content;
        const char* held;
        std::string file;
    } cases[] = {
        {"COPY.TYX", {"[HEADER]", "[DATA]", "{COPY=" + secret + "}"}, "COPY.TY", secret},
        {"PIC.TYX", {"[HEADER]", "[DATA]", "{PIC=" + secret + ",10,10,10,10}"}, "PIC.TY", secret},
        {"SEND.TYX",
         {"SEND_TO=127.0.0.1:9", "[HEADER]", "[DATA]", "{PIC=" + secret + ",1,1,1,1}"},
         "SEND.TY",
         secret},
        {"FIFO.TYX",
         {"[HEADER]", "[DATA]", "{COPY=" + folder.file("pipe") + "}"},
         "FIFO.TY",
         folder.file("pipe")},
        {"URANDOM.TYD", {"TEMPLATE=/dev/urandom", "@A=1"}, "URANDOM.TD", "/dev/urandom"},
        {"PIPE.TYD", {"TEMPLATE=pipe", "@A=1"}, "PIPE.TD", folder.file("pipe")},
        // Its own working copy, which would grow without end.
        {"SELF.TYX",
         {"[HEADER]", "[DATA]", "{COPY=" + temp.file(kWorkingCopyName) + "}"},
         "SELF.TY",
         temp.file(kWorkingCopyName)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.content);
        status.clear();
        ASSERT_TRUE(firePass());
        EXPECT_TRUE(FileExists(folder.file(c.held)));
        // The reason names the held report and the file.
        const auto reason = std::find_if(status.begin(), status.end(), [&](const std::string& text) {
            return text.find(c.held) != std::string::npos && text.find(c.file) != std::string::npos;
        });
        EXPECT_NE(reason, status.end()) << testing::PrintToString(status);
    }
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_TRUE(forwarded.empty());

    // READ_PATHS opens a folder to reports; a report dropped after the refused ones prints.
    settings.set("READ_PATHS", "/nowhere: " + outside.path());
    folder.write("OK.TYX", {"[HEADER]", "[DATA]", "{COPY=" + secret + "}", "END_OF_FILE"});
    ASSERT_TRUE(firePass());
    EXPECT_EQ(printedPages(), std::vector<Lines>{Lines{"PRIVATE KEY"}});
}

// An entry is read once through a descriptor that follows no link: a link or a second name for a file
// of the console's user, put under a released name by a member of the queue's group, is held unread,
// even where the file lies in a folder reports may read.
TEST_F(ProcessingLoopTest, AnEntryThatIsALinkOrASecondNameIsHeldUnread) {
    test::TemporaryFolder allowed;
    const std::string secret = allowed.write("secret", {"[HEADER]", "[DATA]", "PRIVATE KEY", "END_OF_FILE"});
    settings.set("READ_PATHS", allowed.path());
    std::filesystem::create_symlink(secret, folder.file("LINK.TYX"));
    ASSERT_EQ(::link(secret.c_str(), folder.file("HARD.TYX").c_str()), 0);
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), (Lines{"HARD.TY", "LINK.TY"}));
    EXPECT_TRUE(printer.printed.empty());
}

// A report the console ended on each of the last two times it took it (a crash, the service's memory
// limit) is held at the third, so that a restarted console prints the others; after one end it is taken
// again, as a kill in the middle of a report is no fault of the report.
TEST_F(ProcessingLoopTest, AReportTheConsoleEndedOnTwiceIsHeldAtTheThirdTake) {
    folder.write("A.TYX", {"[HEADER]", "[DATA]", "a", "END_OF_FILE"});
    folder.write("B.TYX", {"[HEADER]", "[DATA]", "b", "END_OF_FILE"});
    folder.writeBytes(kWorkMarkerName, "A.TYX\n2\n");
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), Lines{"A.TY"});
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].setup.title, "B.TYX");

    folder.write("C.TYX", {"[HEADER]", "[DATA]", "c", "END_OF_FILE"});
    folder.writeBytes(kWorkMarkerName, "C.TYX\n1\n");
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), Lines{"A.TY"});
    EXPECT_EQ(printer.printed.size(), 2u);
}

TEST_F(ProcessingLoopTest, ClosedQueueTakesNoReport) {
    queue.setQueueOpen(false);
    folder.write("R.TYX", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_TRUE(firePass());
    EXPECT_EQ(queueFiles(), Lines{"R.TYX"});
}

} // namespace
} // namespace tyx
