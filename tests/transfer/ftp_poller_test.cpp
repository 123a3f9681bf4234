#include "common/files.h"
#include "common/language.h"
#include "connect/connection_file.h"
#include "fakes/fake_ftp_client.h"
#include "fakes/manual_timer.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "transfer/ftp_poller.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

class FtpPollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int number : {99, 100, 101, 102, 292})
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
        FtpPollerHooks hooks;
        hooks.runProcessingPass = [this] {
            events.push_back("pass");
            // The pass sees only complete, repaired files.
            for (const auto& entry : std::filesystem::directory_iterator(queue.path()))
                seenByPass.push_back(entry.path().filename().string());
        };
        hooks.statusText = [this] { return status; };
        hooks.showStatus = [this](const std::string& text) { status = text; };
        poller = std::make_unique<FtpPoller>(client, pollTimer, transferTimer, queue.path(), dialogs, hooks);
        poller->setConnection({"127.0.0.1", "user", "pass", "/in"});
    }

    // One poll from the poll timer to its end.
    void poll() {
        poller->resumePolling();
        pollTimer.fire();
        client.completeAll();
        transferTimer.fire();
        client.completeAll();
    }

    test::TemporaryFolder queue;
    test::FakeFtpClient client;
    test::ManualTimer pollTimer;
    test::ManualTimer transferTimer;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FtpPoller> poller;
    std::vector<std::string> events;
    std::vector<std::string> seenByPass;
    std::string status = "kept";
};

TEST_F(FtpPollerTest, FetchesDeletesAndRepairsAListedReport) {
    client.extraListing = {"./", "../"};
    client.files["/in/a.TXT"] = "one\ntwo\n";
    poll();
    EXPECT_EQ(client.log, (std::vector<std::string>{"LIST /in", "GET /in/a.TXT", "DELE /in/a.TXT"}));
    EXPECT_TRUE(client.files.empty());
    EXPECT_EQ(ReadFileBytes(queue.file("a.TXT")), "one\r\ntwo\r\n");
    EXPECT_EQ(events, (std::vector<std::string>{"pass"}));
    EXPECT_EQ(seenByPass, (std::vector<std::string>{"a.TXT"}));
    EXPECT_TRUE(pollTimer.isActive());
    EXPECT_EQ(pollTimer.interval(), FtpPoller::kDefaultPollMilliseconds);
    EXPECT_FALSE(transferTimer.isActive());
    EXPECT_FALSE(poller->busy());
}

// REMOTE_COMMANDS=N: a command file on the server and the console's own names are left where they are.
TEST_F(FtpPollerTest, RefusedCommandFilesAndReservedNamesStayOnTheServer) {
    poller->setTakesCommandFiles(false);
    client.files["/in/stop.CMD"] = "SHUTDOWN\n";
    client.files["/in/tyx-jobs.log"] = "forged\n";
    client.files["/in/r.TYX"] = "r\n";
    poll();
    EXPECT_EQ(client.log, (std::vector<std::string>{"LIST /in", "GET /in/r.TYX", "DELE /in/r.TYX"}));
    EXPECT_EQ(client.files.size(), 2u);
    EXPECT_FALSE(FileExists(queue.file("stop.CMD")));
}

TEST_F(FtpPollerTest, ListingWithoutKnownTypeLeavesTheServerAlone) {
    client.files["/in/b.T"] = "x";
    client.files["/in/notes.doc"] = "y";
    poll();
    EXPECT_EQ(client.log, (std::vector<std::string>{"LIST /in"}));
    EXPECT_EQ(client.files.size(), 2u);
    EXPECT_TRUE(events.empty()); // nothing arrived, so no pass is asked for
    EXPECT_EQ(status, "kept");
    EXPECT_FALSE(FileExists(queue.file("dir.tmp")));
    EXPECT_TRUE(pollTimer.isActive());
}

TEST_F(FtpPollerTest, ShortNamedReportGetsItsFullExtensionAfterTheDownloads) {
    client.files["/in/c.TYX"] = "c\r\n";
    client.files["/in/d.T"] = "d\n";
    // A report already in the queue under the full name stays; the arrival is stored beside it.
    queue.writeBytes("d.TYX", "old");
    poll();
    EXPECT_TRUE(client.files.empty());
    EXPECT_EQ(ReadFileBytes(queue.file("c.TYX")), "c\r\n");
    EXPECT_EQ(ReadFileBytes(queue.file("d.TYX")), "old");
    EXPECT_EQ(ReadFileBytes(queue.file("d(2).TYX")), "d\r\n");
    EXPECT_FALSE(FileExists(queue.file("d.T")));
}

TEST_F(FtpPollerTest, FailedDownloadStaysOnTheServerForTheNextPoll) {
    client.files["/in/e.TYX"] = "e";
    client.files["/in/f.TYX"] = "f";
    client.failingDownloads = {"/in/e.TYX"};
    poll();
    EXPECT_EQ(client.log,
              (std::vector<std::string>{"LIST /in", "GET /in/e.TYX", "GET /in/f.TYX", "DELE /in/f.TYX"}));
    EXPECT_EQ(client.files.count("/in/e.TYX"), 1u);
    EXPECT_EQ(seenByPass, (std::vector<std::string>{"f.TYX"}));

    client.failingDownloads.clear();
    client.log.clear();
    poll();
    EXPECT_EQ(client.log, (std::vector<std::string>{"LIST /in", "GET /in/e.TYX", "DELE /in/e.TYX"}));
    EXPECT_TRUE(client.files.empty());
}

// Files in transit have names no list of the loop takes, so the loop goes on meanwhile.
TEST_F(FtpPollerTest, FilesArriveUnderPartNamesAndAPassFollows) {
    client.files["/in/g.CMD"] = "HOLD\n";
    client.files["/in/h.PRN"] = "p";
    poller->resumePolling();
    pollTimer.fire();
    client.completeNext(); // the listing
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(pollTimer.isActive());
    // The first download starts with the listing's end, not a tick later.
    EXPECT_EQ(status, "<102> g.CMD");
    EXPECT_EQ(client.log.back(), "GET /in/g.CMD");
    transferTimer.fire(); // still downloading: nothing new starts
    EXPECT_EQ(client.log.size(), 2u);
    client.completeNext();
    // The second download starts as soon as the first is done and lands under a temporary name.
    EXPECT_EQ(client.log.back(), "GET /in/h.PRN");
    EXPECT_FALSE(FileExists(queue.file("h.PRN")));
    pollTimer.fire(); // a poll during the transfer is ignored
    client.completeAll();
    EXPECT_EQ(client.log.size(), 5u);
    EXPECT_EQ(events, (std::vector<std::string>{"pass"}));
}

TEST_F(FtpPollerTest, RefusedListingIsToldAndTriedAgainLater) {
    client.refuseListing = true;
    poll();
    EXPECT_EQ(status, "<100>\nAccess denied\n<292> 550 Permission denied.");
    EXPECT_TRUE(pollTimer.isActive());
    EXPECT_FALSE(poller->busy());
    EXPECT_TRUE(events.empty());
}

TEST_F(FtpPollerTest, CheckEverySetsTheInterval) {
    poller->setCheckEvery(45);
    poller->resumePolling();
    EXPECT_EQ(pollTimer.interval(), 45000);
}

} // namespace
} // namespace tyx
