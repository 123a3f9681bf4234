/*
 * Integration tests that drive FtpPoller and CurlFtpClient against a real pyftpdlib server started
 * by FtpFixture. Each test gets a fresh server, queue folder, manual timers and poller, built in
 * SetUp with the connection pointed at "/in". poll() fires the poll timer, waits until the poller
 * is idle or has armed its transfer timer, then fires that timer and waits for the downloads and
 * deletes to end. Tests then compare the queue folder with the server's folder and count
 * processing passes. The listing bound and the connection test call the client and
 * FtpConnectionTest directly.
 */
#include "common/files.h"
#include "common/language.h"
#include "connect/connection_file.h"
#include "connect/connection_test.h"
#include "fakes/manual_timer.h"
#include "fakes/scripted_dialogs.h"
#include "integration/ftp_fixture.h"
#include "platform/curl_ftp_client.h"
#include "platform/libzip_archive.h"
#include "report/attachment_container.h"
#include "report/packed_report.h"
#include "transfer/ftp_poller.h"
#include "ui/viewer/widget_application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// Runs the event loop until done() holds or the time is up.
bool RunUntil(const std::function<bool()>& done, qint64 milliseconds = 10000) {
    // done() is asked once more after the loop, so a condition met just at the deadline still
    // counts as success.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

class FtpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApplication();
        // Without a server nothing below can work, and an ASSERT in SetUp ends the test before the
        // poller is built.
        ASSERT_TRUE(server.running()) << "pyftpdlib did not start";
        // The connection's folder "/in" has to exist on the server before the first listing.
        std::filesystem::create_directory(server.root().file("in"));
        FtpPollerHooks hooks;
        // passes counts how often the poller asks for a processing pass, so a test can tell
        // whether a fetch led to one.
        hooks.runProcessingPass = [this] { ++passes; };
        poller = std::make_unique<FtpPoller>(client, pollTimer, transferTimer, queue.path(), dialogs, hooks);
        poller->setConnection({server.host(), "user", "pass", "/in"});
    }

    // One poll, from the poll timer to the end of its last delete.
    void poll() {
        poller->resumePolling();
        pollTimer.fire();
        // Manual timers never fire by themselves: a poll that finds work arms the transfer timer
        // and waits, and the test fires it by hand.
        ASSERT_TRUE(RunUntil([&] { return !poller->busy() || transferTimer.isActive(); }));
        transferTimer.fire();
        ASSERT_TRUE(RunUntil([&] { return !poller->busy(); }));
    }

    // The server-side path of a file in "/in", used to check whether a download was followed by
    // its delete.
    std::string remote(const std::string& name) const { return server.root().file("in/" + name); }

    // Members are destroyed in reverse order, so the poller and client go before the server they
    // talk to.
    test::FtpFixture server;
    test::TemporaryFolder queue;
    CurlFtpClient client;
    test::ManualTimer pollTimer;
    test::ManualTimer transferTimer;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FtpPoller> poller;
    int passes = 0;
};

TEST_F(FtpServerTest, PollFetchesRepairsAndDeletesAReport) {
    server.root().writeBytes("in/a.TXT", "one\ntwo\n");
    poll();
    EXPECT_EQ(passes, 1);
    // A text report's LF line ends arrive as CRLF.
    EXPECT_EQ(ReadFileBytes(queue.file("a.TXT")), "one\r\ntwo\r\n");
    EXPECT_FALSE(FileExists(remote("a.TXT")));
}

TEST_F(FtpServerTest, ALinkPlantedUnderAPartNameIsNotWrittenThrough) {
    test::TemporaryFolder elsewhere;
    const std::string target = elsewhere.writeBytes("bashrc", "kept");
    // A link at the download's ".part" name must be replaced, not followed, so its target keeps
    // "kept".
    std::filesystem::create_symlink(target, queue.file("a.TXT.part"));
    server.root().writeBytes("in/a.TXT", "one\n");
    poll();
    EXPECT_EQ(ReadFileBytes(target), "kept");
    EXPECT_EQ(ReadFileBytes(queue.file("a.TXT")), "one\r\n");
}

TEST_F(FtpServerTest, ListingWithoutKnownTypeIsLeftAlone) {
    server.root().writeBytes("in/b.T", "b");
    poll();
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(FileExists(remote("b.T")));
    EXPECT_FALSE(FileExists(queue.file("b.T")));
}

TEST_F(FtpServerTest, ShortNamedReportArrivesWithItsFullExtension) {
    server.root().writeBytes("in/c.TYX", "c\r\n");
    server.root().writeBytes("in/d.T", "d\r\n");
    poll();
    EXPECT_EQ(ReadFileBytes(queue.file("c.TYX")), "c\r\n");
    EXPECT_EQ(ReadFileBytes(queue.file("d.TYX")), "d\r\n");
    EXPECT_FALSE(FileExists(remote("c.TYX")));
    EXPECT_FALSE(FileExists(remote("d.T")));
}

TEST_F(FtpServerTest, BinaryReportsArriveByteIdentical) {
    test::TemporaryFolder work;
    // Bytes that do not compress, so line feeds stay in the packed form too: a text repair would add a
    // CR before each.
    std::string bytes;
    // A linear congruential step gives a repeatable byte sequence, and each byte is taken from
    // above the low 16 bits; the loop stops at 4096 bytes.
    for (unsigned value = 1; bytes.size() < 4096;)
        bytes += static_cast<char>((value = value * 1103515245 + 12345) >> 16);
    const std::string report = work.writeBytes("r.TYX", bytes);
    LibzipArchive zip;
    ASSERT_TRUE(PackReport(report, work.file("packed.TYX"), zip));
    ASSERT_EQ(AppendToContainer(report, work.file("container.TYX"), ""), AppendResult::Appended);
    for (const char* name : {"packed.TYX", "container.TYX"}) {
        const auto sent = ReadFileBytes(work.file(name));
        ASSERT_TRUE(sent);
        // Each sent form must hold an LF, or the byte-identical check below could not catch an
        // added CR.
        ASSERT_NE(sent->find('\n'), std::string::npos) << name;
        server.root().writeBytes(std::string("in/") + name, *sent);
    }
    poll();
    for (const char* name : {"packed.TYX", "container.TYX"})
        EXPECT_EQ(ReadFileBytes(queue.file(name)), ReadFileBytes(work.file(name))) << name;
}

TEST_F(FtpServerTest, AReportUnderANameAlreadyInTheQueueIsStoredBesideIt) {
    queue.writeBytes("g.TYX", "from TCP\r\n");
    queue.writeBytes("h.TY", "held\r\n");
    server.root().writeBytes("in/g.TYX", "from FTP\r\n");
    server.root().writeBytes("in/h.T", "short\r\n");
    poll();
    // "h.T" arrives as "h.TYX", and the queued "h.TY" still pushes it to "h(2).TYX", so a
    // shortened name counts as taken too.
    EXPECT_EQ(queue.fileNames(), (std::vector<std::string>{"g(2).TYX", "g.TYX", "h(2).TYX", "h.TY"}));
    EXPECT_EQ(ReadFileBytes(queue.file("g.TYX")), "from TCP\r\n");
    EXPECT_EQ(ReadFileBytes(queue.file("g(2).TYX")), "from FTP\r\n");
    EXPECT_EQ(ReadFileBytes(queue.file("h(2).TYX")), "short\r\n");
    EXPECT_FALSE(FileExists(remote("g.TYX")));
}

// A listing far beyond the names a poll takes (a hostile or broken server) is cut off at its bound and
// the poll fails with the reason, instead of the console's memory taking it all.
TEST_F(FtpServerTest, AListingLargerThanItsBoundFailsWithTheReason) {
    // Message 275 is given a marker text so the failure reason can be recognised by its prefix.
    ProcessLanguage().set(275, "<275>");
    for (int file = 0; file < 5000; ++file)
        server.root().writeBytes("in/" + std::to_string(file) + std::string(220, 'n') + ".TYX", "");
    client.setServer({server.host(), "user", "pass"});
    std::optional<bool> listed;
    client.listNames("/in", [&](bool ok, const std::string&) { listed = ok; });
    ASSERT_TRUE(RunUntil([&] { return listed.has_value(); }, 30000));
    EXPECT_FALSE(*listed);
    // rfind at position 0 equals 0 only when the error starts with the marker and a space.
    EXPECT_EQ(client.lastFailure().error.rfind("<275> ", 0), 0u) << client.lastFailure().error;
}

TEST_F(FtpServerTest, FailedDownloadIsNotDeletedOnTheServer) {
    // Listed, but unreadable: the link points nowhere. A delete would remove the link.
    std::filesystem::create_symlink(server.root().file("nowhere"), remote("e.TYX"));
    server.root().writeBytes("in/f.TYX", "f\r\n");
    poll();
    EXPECT_TRUE(std::filesystem::is_symlink(remote("e.TYX")));
    EXPECT_FALSE(std::filesystem::exists(queue.file("e.TYX")));
    EXPECT_FALSE(std::filesystem::exists(queue.file("e.TYX.part")));
    EXPECT_EQ(ReadFileBytes(queue.file("f.TYX")), "f\r\n");
    EXPECT_FALSE(FileExists(remote("f.TYX")));
}

TEST_F(FtpServerTest, ConnectionTestPassesWithTheRightPasswordOnlyAndTellsTheRefusal) {
    // The same check runs twice, each time with a fresh work folder and dialogs: the right
    // password must pass and the wrong one must fail.
    for (const auto& [password, passes] : {std::pair{"pass", true}, std::pair{"wrong", false}}) {
        test::TemporaryFolder temp;
        test::ScriptedDialogs shown;
        FtpConnectionTest test(client, shown, temp.path());
        std::optional<bool> result;
        test.start(ConnectionFile{server.host(), "user", password, "/in"}, [&](bool ok) { result = ok; });
        // The server answers a wrong password only after a pause of seconds, at each of the five steps.
        ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 30000)) << password;
        EXPECT_EQ(*result, passes) << password;
        ASSERT_EQ(shown.shown.size(), 1u) << password;
        // A refused login is told in the server's own words.
        const bool carriesReply =
            shown.shown[0].text.find("\n" + Message(Msg::TheServersAnswer) + " 530 ") != std::string::npos;
        EXPECT_EQ(carriesReply, !passes) << shown.shown[0].text;
        // Whether it passed or failed, the test leaves its file neither on the server nor in the
        // local folder.
        EXPECT_FALSE(FileExists(remote("ftptest.tyx")));
        EXPECT_FALSE(FileExists(test.localFile()));
    }
}

} // namespace
} // namespace tyx
