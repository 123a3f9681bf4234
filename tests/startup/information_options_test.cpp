/*
 * Checks that InformationRequestOf finds --help, -h, --version or an unknown long option among the
 * arguments. It also checks that AnswerInformationRequest writes the answer to the right stream
 * and returns the exit status.
 */
#include "startup/information_options.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tyx {
namespace {

using Words = std::vector<std::string>;

// "--page" is passed as one of the program's own long options, so it is not Unknown. Console
// switches and slash option words also yield None, and "--version" is found even after a document
// name.
TEST(InformationOptionsTest, HelpVersionAndUnknownLongOptions) {
    struct Case {
        Words arguments;
        InformationOption option;
        std::string word;
    };
    const std::vector<Case> cases = {
        {{"--help"}, InformationOption::Help, ""},
        {{"-h"}, InformationOption::Help, ""},
        {{"report.tyx", "--version"}, InformationOption::Version, ""},
        {{"--frobnicate"}, InformationOption::Unknown, "--frobnicate"},
        {{"in.tyx", "out.png", "--page", "2"}, InformationOption::None, ""}, // the program's own
        {{"-V", "-P/var/spool/tyx"}, InformationOption::None, ""},           // console switches
        {{"report.tyx", "/PZ"}, InformationOption::None, ""},
        {{}, InformationOption::None, ""},
    };
    for (const Case& c : cases) {
        const InformationRequest request = InformationRequestOf(c.arguments, {"--page"});
        EXPECT_EQ(request.option, c.option) << testing::PrintToString(c.arguments);
        EXPECT_EQ(request.word, c.word);
    }
}

// Help and version go to out with status 0. An unknown option goes to err with status 2 and a hint
// naming the program. A request of None gives a false result.
TEST(InformationOptionsTest, AnswersOnTheRightStreamWithTheRightStatus) {
    std::ostringstream out, err;
    EXPECT_EQ(AnswerInformationRequest("tyx", {InformationOption::Help, {}}, "Usage: tyx\n", out, err), 0);
    EXPECT_EQ(out.str(), "Usage: tyx\n");
    // Emptying out lets the version check see only its own output.
    out.str("");
    EXPECT_EQ(AnswerInformationRequest("tyx", {InformationOption::Version, {}}, "", out, err), 0);
    EXPECT_EQ(out.str(), std::string("tyx ") + TYX_VERSION + "\n");
    EXPECT_EQ(AnswerInformationRequest("tyx", {InformationOption::Unknown, "--x"}, "", out, err), 2);
    EXPECT_EQ(err.str(), "tyx: unknown option --x\nTry 'tyx --help' for more information.\n");
    EXPECT_FALSE(AnswerInformationRequest("tyx", {}, "", out, err));
}

} // namespace
} // namespace tyx
