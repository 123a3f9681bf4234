/*
 * Tests FtpConnectionTest, which checks a connection by uploading, fetching and deleting a test
 * file through an FTP client and gives its verdict both to a callback and in one dialog. It also
 * tests the helpers that judge whether a failure is a refused login and that turn a failure into
 * dialog text. A fake client logs each request and refuses uploads, deletes or the login as told.
 * Message texts are set to their numbers in angle brackets, so the expected dialog text shows
 * which messages were used.
 */
#include "common/files.h"
#include "common/language.h"
#include "connect/connection_file.h"
#include "connect/connection_test.h"
#include "connect/ftp_failure_text.h"
#include "connect/ftp_login_refusal.h"
#include "fakes/fake_ftp_client.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// One server behaviour: what it refuses, whether the test passes, and which message the dialog
// shows.
struct Case {
    const char* name;
    bool refuseUploads;
    bool refuseDeletes;
    bool passed;
    int message;
};

void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class FtpConnectionTestTest : public ::testing::TestWithParam<Case> {};

TEST_P(FtpConnectionTestTest, VerdictFollowsTheServer) {
    const Case& c = GetParam();
    for (int number : {0, 237, 238, 239, 240, 292})
        ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
    test::TemporaryFolder temp;
    test::FakeFtpClient client;
    client.refuseUploads = c.refuseUploads;
    client.refuseDeletes = c.refuseDeletes;
    if (!c.refuseUploads)
        client.files["/q/ftptest.tyx"] = "left over"; // replaced by the upload
    test::ScriptedDialogs dialogs;
    FtpConnectionTest test(client, dialogs, temp.path());
    std::optional<bool> result;
    // The callback only stores the verdict; completeAll lets the fake client finish its requests,
    // after which the verdict must be there.
    test.start(ConnectionFile{"host", "ann", "secret", "/q"}, [&](bool passed) { result = passed; });
    client.completeAll();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.passed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // A failure carries the reason of the first step that failed.
    const std::string reason = c.passed ? "" : "\nAccess denied\n<292> 550 Permission denied.";
    EXPECT_EQ(dialogs.shown[0].text, "<" + std::to_string(c.message) + ">" + reason);
    EXPECT_EQ(dialogs.shown[0].icon, c.passed ? MessageIcon::Information : MessageIcon::Error);
    // The same five requests are logged whether the run passes, fails at deleting or fails at
    // uploading.
    EXPECT_EQ(client.log,
              (std::vector<std::string>{"PUT /q/ftptest.tyx", "GET /q/ftptest.tyx", "DELE /q/ftptest.tyx",
                                        "DELE /q/ftptest.tyx", "GET /q/ftptest.tyx"}));
    // The password from the connection data reaches the server.
    EXPECT_EQ(client.server.password, "secret");
    // The local copy made for the test is gone afterwards in every case.
    EXPECT_FALSE(FileExists(test.localFile()));
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpConnectionTestTest,
                         ::testing::Values(Case{"Working", false, false, true, 239},
                                           Case{"RefusesDeletes", false, true, false, 240},
                                           Case{"RefusesUploads", true, false, false, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FtpConnectionTest, MissingConnectionDataIsTold) {
    ProcessLanguage().set(238, "<238>");
    test::TemporaryFolder temp;
    test::FakeFtpClient client;
    test::ScriptedDialogs dialogs;
    FtpConnectionTest test(client, dialogs, temp.path());
    std::optional<bool> result;
    // Without connection data the verdict is false at once, before any request, and the dialog
    // shows message 238 alone.
    test.start(std::nullopt, [&](bool passed) { result = passed; });
    EXPECT_EQ(result, false);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "<238>");
    EXPECT_TRUE(client.log.empty());
}

// Servers lock an account after a few refused logins: a refused password costs one login, not five.
TEST(FtpConnectionTest, ARefusedLoginEndsTheTestAtOnce) {
    for (int number : {240, 292})
        ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
    test::TemporaryFolder temp;
    test::FakeFtpClient client;
    client.refuseUploads = true;
    // The refusal carries the client's error and the server's reply; the dialog shows the error on
    // its own line and the reply after message 292.
    client.refusal = {"Login denied", "530 Login incorrect."};
    test::ScriptedDialogs dialogs;
    FtpConnectionTest test(client, dialogs, temp.path());
    std::optional<bool> result;
    test.start(ConnectionFile{"host", "ann", "wrong", "/q"}, [&](bool passed) { result = passed; });
    client.completeAll();
    EXPECT_EQ(result, false);
    // Only the upload is requested; nothing after it repeats the refused login.
    EXPECT_EQ(client.log, std::vector<std::string>{"PUT /q/ftptest.tyx"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "<240>\nLogin denied\n<292> 530 Login incorrect.");
    EXPECT_FALSE(FileExists(test.localFile()));
}

TEST(FtpLoginRefusal, OnlyTheServersLoginRepliesCount) {
    // A reply whose code is 530 or 430 counts as a refused login, also in the hyphen form of a
    // multi-line reply; code 550, code 421, no reply at all and the four digits 5301 do not.
    const struct {
        FtpFailure failure;
        bool refused;
    } cases[] = {
        {{"Login denied", "530 Login incorrect."}, true},
        {{"", "430 Invalid user name or password"}, true},
        {{"", "530-Account locked"}, true},
        {{"Access denied", "550 Permission denied."}, false},
        {{"", "421 Too many connections, try later"}, false},
        {{"Couldn't connect to server", ""}, false},
        {{"", "5301 not a reply code"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginRefused(c.failure), c.refused) << c.failure.serverReply << c.failure.error;
}

TEST(FtpFailureText, ServerRepliesArePrintableAndShort) {
    ProcessLanguage().set(292, "<292>");
    // An empty failure gives no text and a client error comes on its own line; a server reply goes
    // after message 292 with its control bytes blanked and is cut short, so a thousand extra bytes
    // still leave under 300.
    EXPECT_EQ(FtpFailureText({}), "");
    EXPECT_EQ(FtpFailureText({"Access denied: 530", ""}), "\nAccess denied: 530");
    const std::string text = FtpFailureText({"", "530 No\r\n\x1b[2J" + std::string(1000, 'x')});
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the prefix.
    EXPECT_EQ(text.rfind("\n<292> 530 No   [2Jxx", 0), 0u) << text;
    EXPECT_LT(text.size(), 300u);
}

} // namespace
} // namespace tyx
