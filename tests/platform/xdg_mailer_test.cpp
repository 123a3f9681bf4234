/*
 * Tests that XdgMailer.compose runs whatever xdg-email it finds on a PATH narrowed to a temporary
 * folder, and reports composed, sign-on failed or send failed, each failure with its reason text.
 * Messages 293 and 294 are set to their own numbers, so the expected reasons show which message
 * was used.
 */
#include "common/language.h"
#include "fakes/test_support.h"
#include "platform/xdg_mailer.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// PATH set to one folder for the life of the object, then restored.
class PathOnly {
public:
    // The old PATH is kept, or the empty string if none is set, for the destructor to put back.
    explicit PathOnly(const std::string& folder) : m_saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", folder.c_str(), 1);
    }
    ~PathOnly() { setenv("PATH", m_saved.c_str(), 1); }
    PathOnly(const PathOnly&) = delete;
    PathOnly& operator=(const PathOnly&) = delete;

private:
    std::string m_saved;
};

TEST(XdgMailerTest, AFailureComesWithItsReason) {
    struct Case {
        const char* name;
        const char* script; // the xdg-email found on PATH; nullptr: none there
        MailResult result;
        std::string reason;
    };
    // The failing case's reason is message 294 with exit status 3, then the error output with the
    // blank line dropped, the escape character shown as a space, and only three lines kept.
    const Case cases[] = {
        {"Missing", nullptr, MailResult::SignOnFailed, "<293>"},
        {"FailingWithAnError",
         "printf 'xdg-email: no method available\\n\\n\\033[2Jline two\\nthree\\nfour\\n' >&2; exit 3",
         MailResult::SendFailed, "<294> 3.\nxdg-email: no method available\n [2Jline two\nthree"},
        {"Composing", "exit 0", MailResult::Composed, ""},
    };
    for (int number : {293, 294})
        ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder bin;
        if (c.script) {
            const std::string program =
                bin.writeBytes("xdg-email", std::string("#!/bin/sh\n") + c.script + "\n");
            // Without execute permission the script could not be run from PATH.
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        const PathOnly path(bin.path());
        const MailOutcome outcome = XdgMailer().compose("subject", "body", bin.file("report.tyx"));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

} // namespace
} // namespace tyx
