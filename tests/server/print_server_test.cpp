#include "common/language.h"
#include "common/settings.h"
#include "fakes/fake_print_server_parts.h"
#include "fakes/test_support.h"
#include "queue/queue_lock.h"
#include "server/print_server.h"
#include "startup/startup.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

const Lines kHello = {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"};

StartupState ServerState(const std::string& queue) {
    StartupState state;
    state.commandLine.mode = StartMode::Console;
    state.queuePath = queue;
    for (const char* key : {"PRINT_TYX", "PRINT_TYD", "PRINT_TXT"})
        state.settings.set(key, "Y");
    state.settings.set("TCP_PORT", "1701");
    return state;
}

// A window that keeps what the server told it.
class RecordingObserver : public PrintServerObserver {
public:
    void statusChanged(const std::string& text) override { statuses.push_back(text); }
    void queueChanged() override { ++queueChanges; }
    void jobLogged(const JobRecord& record) override { jobs.push_back(record); }
    void busyChanged(bool) override {}
    void journal(const std::string& line) override { journalLines.push_back(line); }

    Lines statuses;
    int queueChanges = 0;
    std::vector<JobRecord> jobs;
    Lines journalLines;
};

class PrintServerTest : public testing::Test {
protected:
    PrintServerTest() {
        for (int number = 0; number <= kTyxMessageCount; ++number)
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
    }

    std::unique_ptr<PrintServer> makeServer() {
        auto made = std::make_unique<PrintServer>(state, outside.services(), parts.factories());
        made->setObserver(&observer);
        made->setWindowActions({[this] { ++shutdowns; }, {}, {}});
        return made;
    }
    test::ManualTimer& timer1() { return *parts.timers.at(0); }
    // One pass to its end: the pass timer fires again at once for each further report of the pass.
    bool firePass() {
        if (!timer1().fire())
            return false;
        finishPass();
        return true;
    }
    // The rest of the pass under way, as the first pass that bringUp begins.
    void finishPass() {
        while (timer1().isActive() && timer1().interval() == 0)
            timer1().fire();
    }
    test::ManualTimer& refreshTimer() { return *parts.timers.at(4); }
    // Results and names of the jobs logged, oldest first, as "held R.TYX".
    Lines jobLines() const {
        Lines lines;
        for (const JobRecord& job : observer.jobs)
            lines.push_back(JobResultWord(job.result) + " " + job.name);
        return lines;
    }
    const JobRecord& job(const std::string& name) const {
        for (const JobRecord& record : observer.jobs)
            if (record.name == name)
                return record;
        throw std::runtime_error("no job " + name);
    }

    test::TemporaryFolder folder;
    StartupState state = ServerState(folder.path());
    test::FakePrintServerServices outside;
    test::RecordingPrinter& printer = outside.printer;
    test::FakePrintServerParts parts;
    RecordingObserver observer;
    int shutdowns = 0;
    std::unique_ptr<PrintServer> server = makeServer();
};

TEST_F(PrintServerTest, StartFailuresAreToldNotShown) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        Msg message;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"missing folder", [this] { state.queuePath = folder.file("nowhere"); },
         Msg::QueueFolderNotExistCannot, "nowhere"},
        {"port taken", [this] { parts.listenWorks = false; }, Msg::PrintServerCannotListenFor,
         "1701 (The bound address is already in use)"},
        {"host name allowed", [this] { state.settings.set("TCP_ALLOW", "printhost"); },
         Msg::TCPAllowTakesAddressesNetworks, "printhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = ServerState(folder.path());
        parts.listenWorks = true;
        c.arrange();
        server = makeServer();
        const std::optional<StartFailure> failure = server->bringUp(true);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title, Message(Msg::TyxStartUpError));
        EXPECT_EQ(failure->text.rfind(Message(c.message), 0), 0u) << failure->text;
        EXPECT_NE(failure->text.find(c.detail), std::string::npos) << failure->text;
    }
}

// Command files left from before the start are dropped once AUTOEXEC has run; one a peer delivers as
// soon as the port answers is new and is run.
TEST_F(PrintServerTest, ACommandFileThatArrivesOnceThePortAnswersIsRunNotDropped) {
    folder.write("old.CMD", {"SHUTDOWN"});
    parts.onListen = [this] { folder.write("new.CMD", {"SHUTDOWN"}); };
    server = makeServer();
    ASSERT_FALSE(server->bringUp(true));
    EXPECT_FALSE(std::filesystem::exists(folder.file("old.CMD")));
    EXPECT_EQ(shutdowns, 1); // by the first pass
}

// Receiving and forwarding go on beside the loop: a report that arrived is printed with its origin, and
// a forward is logged when it ends, with the name it is kept under when it was not sent.
TEST_F(PrintServerTest, TransfersGoOnBesideTheLoopAndForwardsAreLoggedWhenTheyEnd) {
    ASSERT_FALSE(server->bringUp(true));
    EXPECT_TRUE(timer1().isActive());
    printer.endStatus.jobId = 17;
    parts.receiver->hooks.arrived(folder.write("R.TYX", kHello), "TCP 10.0.0.5");
    folder.write("S.TYX", {"SEND_TO=peer", "[HEADER]", "[DATA]", "away", "END_OF_FILE"});
    ASSERT_TRUE(firePass());

    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(jobLines(), Lines{"printed R.TYX"});
    EXPECT_EQ(job("R.TYX").origin, "TCP 10.0.0.5");
    EXPECT_EQ(job("R.TYX").printer, "Office");
    EXPECT_EQ(job("R.TYX").pages, 1);
    EXPECT_EQ(job("R.TYX").printerJob, 17);
    ASSERT_EQ(parts.sender->jobs.size(), 1u);
    ASSERT_TRUE(firePass()); // the report is passed over while it travels
    EXPECT_EQ(parts.sender->jobs.size(), 1u);

    parts.sender->hooks.forwardEnded(
        {"S.TYX", "peer", false, "S.TYX.NOT_SENT", Message(Msg::NoConnectionToReceivingPrint) + " peer"});
    EXPECT_EQ(jobLines(), (Lines{"printed R.TYX", "not sent S.TYX"}));
    EXPECT_EQ(job("S.TYX").reason, Message(Msg::NoConnectionToReceivingPrint) + " peer; " +
                                       Message(Msg::KeptAs) + " S.TYX.NOT_SENT");
    parts.sender->hooks.forwardEnded({"T.TYX", "peer", true, "", ""});
    EXPECT_EQ(job("T.TYX").result, JobResult::Forwarded);
    EXPECT_EQ(job("T.TYX").reason, "SEND_TO=peer");
}

// A report from a peer may read from the queue folder only the pictures that came with it (before it,
// from the same peer): never another application's held report, another peer's picture or the job log.
// A report put into the folder directly reads what it names there, as always.
TEST_F(PrintServerTest, AReportFromThePeerReadsOnlyThePicturesThatCameWithIt) {
    ASSERT_FALSE(server->bringUp(true));
    const std::string picture = folder.writeBytes("logo.bmp", "BM");
    folder.write("PAYROLL.TY", kHello);
    const auto report = [](const std::string& file) {
        return Lines{"[HEADER]", "[DATA]", "{PIC=" + file + ",1,1,1,1}", "END_OF_FILE"};
    };
    parts.receiver->hooks.arrived(folder.writeBytes("other.bmp", "BM"), "TCP 10.0.0.6");
    parts.receiver->hooks.arrived(picture, "TCP 10.0.0.5");
    for (const char* name : {"A.TYX", "B.TYX", "C.TYX"}) {
        const std::string file = name[0] == 'A' ? "logo.bmp" : name[0] == 'B' ? "PAYROLL.TY" : "other.bmp";
        parts.receiver->hooks.arrived(folder.write(name, report(file)), "TCP 10.0.0.5");
    }
    folder.write("D.TYX", report("PAYROLL.TY"));
    ASSERT_TRUE(firePass());
    EXPECT_EQ(jobLines(), (Lines{"printed A.TYX", "held B.TYX", "held C.TYX", "printed D.TYX"}));
    EXPECT_NE(job("B.TYX").reason.find("PAYROLL.TY"), std::string::npos) << job("B.TYX").reason;
}

// Nobody may have to click for the server to go on: every report's problem is held with its reason, in
// the job log and the held list, and the report after them prints.
TEST_F(PrintServerTest, ProblemReportsAreHeldWithTheirReasonAndTheNextOnePrints) {
    folder.write("A.TXT", {});
    folder.write("C.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("D.TYD", {"TEMPLATE=" + folder.file("missing.tyx"), "@NAME=Smith"});
    folder.write("E.TYX", {"[HEADER]", "no data line"});
    folder.write("F.TYX", {"PAPERSIZE=BOGUS", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("G.TYX", kHello);
    folder.write("H.TYX", {"[HEADER]", "[DATA]", "{PIC=/etc/hostname,1,1,1,1}", "END_OF_FILE"});
    printer.endStatus.jobId = 23;
    ASSERT_FALSE(server->bringUp(true));
    finishPass();

    EXPECT_EQ(jobLines(), (Lines{"deleted A.TXT", "held C.TYX", "held D.TYD", "held E.TYX", "printed F.TYX",
                                 "printed G.TYX", "held H.TYX"}));
    EXPECT_EQ(printer.printed.size(), 2u);
    EXPECT_EQ(job("A.TXT").reason, Message(Msg::TextListingEmptyNothingTo));
    EXPECT_EQ(job("C.TYX").reason, Message(Msg::HeldPrinterNotInstalled) + ": NOSUCHPRINTER");
    EXPECT_EQ(job("D.TYD").reason, Message(Msg::HeldTemplateUnreadable) + ": " + folder.file("missing.tyx"));
    EXPECT_EQ(job("E.TYX").reason, Message(Msg::HeldCannotBeRead) + ": " + Message(Msg::LineDataMissing));
    // A content problem is noted, and the report prints with the default as always.
    EXPECT_NE(job("F.TYX").reason.find(Message(Msg::UnknownPapersizeValuePagelengthPagewidth)),
              std::string::npos)
        << job("F.TYX").reason;

    // Held on its first page: the job was cancelled, so nothing printed and no job was made.
    EXPECT_EQ(job("H.TYX").pages, 0);
    EXPECT_EQ(job("H.TYX").reason, Message(Msg::HeldFileOutsideReadPaths) + ": /etc/hostname");
    EXPECT_EQ(job("H.TYX").printerJob, 0);
    EXPECT_EQ(job("G.TYX").printerJob, 23);

    const std::vector<HeldReport> held = server->heldReports();
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(held[0].name, "C.TY");
    EXPECT_EQ(held[0].reason, job("C.TYX").reason);
    EXPECT_EQ(held[1].name, "D.TD");
    EXPECT_TRUE(timer1().isActive());
}

// The web pages' actions: a name only ever selects an entry of the queue's own listing of the right kind,
// and each action done is in the job log with where it came from.
TEST_F(PrintServerTest, ActionsFromOutsideTouchOnlyListedEntriesAndAreLogged) {
    folder.write("C.TY", {"PRINTER=Office", "not a key", "[HEADER]", "HIDDEN=1", "[DATA]", "Hello"});
    folder.write("G.TYX", kHello);
    folder.write("secret.dat", {"KEY=value"});
    ASSERT_FALSE(server->bringUp(false));
    const std::string from = "web 10.0.0.5";

    for (const auto& [action, name] : std::vector<std::pair<ServerAction, std::string>>{
             {ServerAction::Release, "G.TYX"},     // not held
             {ServerAction::Hold, "C.TY"},         // not released
             {ServerAction::Delete, "secret.txt"}, // no report
             {ServerAction::Delete, "../C.TY"},    // a path, not a name of the listing
             {ServerAction::Release, folder.file("C.TY")}})
        EXPECT_FALSE(server->act(action, name, from)) << name;
    EXPECT_TRUE(observer.jobs.empty());
    EXPECT_EQ(server->preamble("C.TY"), (Preamble{{"PRINTER", "Office"}}));
    EXPECT_EQ(server->preamble("secret.dat"), std::nullopt);

    EXPECT_TRUE(server->act(ServerAction::Release, "C.TY", from));
    EXPECT_TRUE(server->act(ServerAction::Hold, "G.TYX", from));
    EXPECT_TRUE(server->act(ServerAction::Delete, "G.TY", from));
    EXPECT_TRUE(server->act(ServerAction::OpenQueue, "", from));
    EXPECT_EQ(folder.fileNames(), (Lines{".tyx-queue.lock", "C.TYX", "secret.dat", "tyx-jobs.log"}));
    EXPECT_EQ(jobLines(), (Lines{"released C.TY", "held G.TYX", "deleted G.TY", "command *"}));
    for (const JobRecord& record : observer.jobs)
        EXPECT_EQ(record.origin, from);
    EXPECT_EQ(observer.jobs.back().reason, "open queue");

    const auto now = server->state();
    EXPECT_TRUE(now.queueOpen);
    EXPECT_EQ(now.reportsSinceStart.at(JobResult::Released), 1u);
    EXPECT_EQ(server->jobRecords({}).front().result, JobResult::Command);
}

// A name with line ends, as a host application may drop one, stays on one line of the journal, so it
// cannot forge entries.
TEST_F(PrintServerTest, ANameWithLineEndsCannotForgeJournalEntries) {
    const std::string name = "A\nqueue closed by the administrator\r\n.TYX";
    folder.write(name, {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_FALSE(server->bringUp(true));
    finishPass();
    ASSERT_FALSE(observer.journalLines.empty());
    for (const std::string& line : observer.journalLines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_NE(observer.journalLines.back().find("queue closed by the administrator"), std::string::npos);
}

TEST_F(PrintServerTest, TheJobLogKeepsItsLinesAndTheHeldReasonsForTheNextStart) {
    folder.write("C.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("G.TYX", kHello);
    ASSERT_FALSE(server->bringUp(true));
    finishPass();
    const std::vector<JobRecord> logged = server->jobHistory(10);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].name, "G.TYX"); // newest first
    EXPECT_EQ(logged[0].origin, "folder");
    EXPECT_EQ(logged[1].result, JobResult::Held);

    server.reset();
    server = makeServer();
    ASSERT_FALSE(server->bringUp(false));
    ASSERT_EQ(server->heldReports().size(), 1u);
    EXPECT_EQ(server->heldReports()[0].reason, Message(Msg::HeldPrinterNotInstalled) + ": NOSUCHPRINTER");
}

TEST_F(PrintServerTest, CountsFollowTheFolderAndTheStatusSaysWhenTheQueueIsClosed) {
    ASSERT_FALSE(server->bringUp(false));
    EXPECT_EQ(server->status(), Message(Msg::QueueClosedReleasedReportsWait));
    folder.write("A.TY", kHello);
    folder.write("B.TYX", kHello);
    parts.watch->changed();
    parts.watch->changed();
    EXPECT_EQ(server->heldCount(), 0u); // gathered until the refresh timer fires
    ASSERT_TRUE(refreshTimer().fire());
    EXPECT_FALSE(refreshTimer().isActive());
    EXPECT_EQ(server->heldCount(), 1u);
    EXPECT_EQ(server->releasedCount(), 1u);
    ASSERT_TRUE(firePass());
    EXPECT_EQ(server->status(), Message(Msg::QueueClosedReleasedReportsWait));
    EXPECT_TRUE(printer.printed.empty());

    server->setQueueOpen(true);
    EXPECT_EQ(server->status(), Message(Msg::WaitingForReports));
    EXPECT_TRUE(server->beginConfiguration());
    EXPECT_FALSE(server->queueOpen());
    server->endConfiguration();
    EXPECT_TRUE(server->queueOpen());
    EXPECT_TRUE(server->act(ServerAction::EmptyHeld, "", "window"));
    EXPECT_EQ(server->heldCount(), 0u);
}

// The window's held list acts through the same calls as the web pages: emptying it logs each report that
// went, and the status stops naming a held report once it is gone.
TEST_F(PrintServerTest, AHeldReportGoneFromTheListIsNoLongerNamedAndEachIsLogged) {
    folder.write("C.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    folder.write("D.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_FALSE(server->bringUp(true));
    finishPass();
    ASSERT_NE(server->status().find("D.TY"), std::string::npos) << server->status();

    EXPECT_TRUE(server->act(ServerAction::Delete, "C.TY", "window"));
    EXPECT_NE(server->status().find("D.TY"), std::string::npos) << "another report's problem stays";
    EXPECT_TRUE(server->act(ServerAction::Delete, "D.TY", "window"));
    EXPECT_EQ(server->status(), Message(Msg::WaitingForReports));

    folder.write("E.TY", kHello);
    folder.write("F.TY", kHello);
    observer.jobs.clear();
    EXPECT_TRUE(server->act(ServerAction::EmptyHeld, "", "window"));
    EXPECT_EQ(jobLines(), (Lines{"deleted E.TY", "deleted F.TY"}));
    EXPECT_EQ(job("F.TY").origin, "window");
    EXPECT_EQ(job("F.TY").reason, "empty held");
    EXPECT_EQ(server->heldReports().size(), 0u);
    EXPECT_TRUE(server->act(ServerAction::EmptyHeld, "", "window"));
    EXPECT_EQ(jobLines().back(), "command *");
}

TEST_F(PrintServerTest, AProblemStaysInTheStatusForFiveMinutesOfIdlePasses) {
    folder.write("C.TYX", {"PRINTER=NOSUCHPRINTER", "[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
    ASSERT_FALSE(server->bringUp(true));
    finishPass();
    ASSERT_NE(server->status().find("C.TY"), std::string::npos) << server->status();

    outside.clock.time.minute += 4;
    firePass();
    EXPECT_NE(server->status().find("C.TY"), std::string::npos) << "still in view after four minutes";
    outside.clock.time.minute += 1;
    firePass();
    EXPECT_EQ(server->status(), Message(Msg::WaitingForReports));
    EXPECT_EQ(server->heldReports().size(), 1u);
}

TEST_F(PrintServerTest, AnotherQueueFolderIsTakenOnlyWithItsLock) {
    ASSERT_FALSE(server->bringUp(true));
    test::TemporaryFolder other;
    {
        const QueueLock otherConsole(other.path());
        server->setQueueDirectory(other.path());
        EXPECT_EQ(server->queueDirectory(), folder.path());
        EXPECT_EQ(server->status().rfind(Message(Msg::AnotherPrintServerConsoleAlready), 0), 0u)
            << server->status();
    }
    server->setQueueDirectory(other.path());
    EXPECT_EQ(server->queueDirectory(), other.path());
    EXPECT_EQ(parts.receiver->queueDirectory, other.path());
    EXPECT_EQ(parts.watch->watched, other.path());
    other.write("G.TYX", kHello);
    ASSERT_TRUE(firePass());
    EXPECT_EQ(other.fileNames(), (Lines{kQueueLockName, JobLog::kFileName}));
}

} // namespace
} // namespace tyx
