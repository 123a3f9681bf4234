/*
 * Checks ConfirmingShell, set between targets to open and a recording desktop shell: web and plain
 * mail addresses open at once, any other target opens only after a yes from the scripted dialogs,
 * and an answer is kept per target until forgetAnswers. The parametrised test opens each target
 * twice, forgets, then opens it once more, so a target that asks shows exactly two questions; the
 * last test shows answers are kept for each target apart.
 */
#include "common/language.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "viewer/confirming_shell.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

struct Case {
    const char* name;
    const char* target;
    bool asks;   // false: opens without a question
    bool answer; // the user's answer to every question
};

// Lets gtest name a row by its name in failure output.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class ConfirmingShellTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Gives the message ids the shell uses fixed texts, so the expected title and text can be
        // spelled out below.
        ProcessLanguage().set(140, "Viewer");
        ProcessLanguage().set(360, "Run?");
        ProcessLanguage().set(361, "Sure?");
    }
};

// Each target is opened twice for one report, then once more after another report was opened.
TEST_P(ConfirmingShellTest, AsksOncePerReportBeforeAnythingButAnAddress) {
    const Case& c = GetParam();
    test::RecordingShell desktop;
    test::ScriptedDialogs dialogs;
    dialogs.answers = {c.answer, c.answer, c.answer};
    ConfirmingShell shell(desktop, dialogs);

    shell.openTarget(c.target);
    shell.openTarget(c.target);
    shell.forgetAnswers();
    shell.openTarget(c.target);

    // A target opens all three times or never, since the kept answer covers the second call and
    // the same scripted answer follows forgetAnswers.
    const bool runs = !c.asks || c.answer;
    EXPECT_EQ(desktop.opened, runs ? std::vector<std::string>(3, c.target) : std::vector<std::string>{});
    ASSERT_EQ(dialogs.shown.size(), c.asks ? 2u : 0u);
    for (const auto& box : dialogs.shown) {
        EXPECT_TRUE(box.question);
        EXPECT_EQ(box.title, "Viewer");
        EXPECT_EQ(box.text, "Run?\n\n" + std::string(c.target) + "\n\nSure?");
    }
}

// Mail addresses with an attachment or a copy, file addresses, programs, local paths, addresses
// followed by arguments and a scheme without slashes all ask.
INSTANTIATE_TEST_SUITE_P(
    Targets, ConfirmingShellTest,
    testing::Values(
        Case{"web_address", "https://example.org/tyx?a=1", false, false},
        Case{"plain_web_address_in_capitals", "HTTP://example.org", false, false},
        Case{"mail_address", "mailto:ann@example.org", false, false},
        Case{"mail_with_subject_and_body", "mailto:ann@example.org?Subject=Hi&body=Text", false, false},
        Case{"mail_with_an_attachment", "mailto:ann@example.org?subject=x&attach=/etc/shadow", true, false},
        Case{"mail_with_a_copy_elsewhere", "mailto:ann@example.org?cc=eve@example.net", true, false},
        Case{"program_allowed", "sh -c 'touch /tmp/x'", true, true},
        Case{"program_refused", "calc", true, false},
        Case{"local_file_refused", "/home/ann/.ssh/id_rsa", true, false},
        Case{"file_address", "file:///etc/passwd", true, false},
        Case{"address_followed_by_arguments", "https://example.org --exec=x", true, false},
        Case{"scheme_without_slashes", "http:payload.desktop", true, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConfirmingShell, AnswersAreKeptPerTarget) {
    test::RecordingShell desktop;
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false, true};
    ConfirmingShell shell(desktop, dialogs);
    for (const char* target : {"first", "second", "first", "second"})
        shell.openTarget(target);
    // first is refused and second allowed; the repeats use the kept answers, so there are only two
    // boxes and second opens twice.
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{"second", "second"}));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

} // namespace
} // namespace tyx
