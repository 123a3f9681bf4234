/*
 * Checks MessageFramer, which cuts arriving bytes into messages: 900-byte pieces, dot commands
 * such as .END_OF_FILE and .CLOSE_CONNECTION, and a .RECEIVE_FILE announcement. Bytes go in
 * through append, and next hands out each finished message. quietNeeded reports how long a silence
 * would end what is held, and settle acts as that silence. The parameterised cases replay arrivals
 * and quiets against an expected message list, and two more tests check when a quiet is offered
 * and how long it must be.
 */
#include "transfer/message_framer.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// One arrival, or the quiet that the framer asked for ("" with quiet set).
struct Step {
    std::string bytes;
    // A quiet step adds no bytes; it makes the test call settle.
    bool quiet = false;
};

// Builds a quiet step.
Step Quiet() {
    return {"", true};
}

struct FramingCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> taken; // whole messages; "+" before the rest of a name, "~" before a piece's
};

// Renders a message for comparison: RestOfName gets "+", RestOfPiece gets "~", and Whole is shown
// as bare bytes.
std::string Shown(const FramedMessage& message) {
    switch (message.kind) {
    case FramedMessage::Kind::RestOfName:
        return "+" + message.bytes;
    case FramedMessage::Kind::RestOfPiece:
        return "~" + message.bytes;
    case FramedMessage::Kind::Whole:
        break;
    }
    return message.bytes;
}

void PrintTo(const FramingCase& row, std::ostream* out) {
    *out << row.name;
}

class MessageFramerTest : public testing::TestWithParam<FramingCase> {};

// After every step all ready messages are drained. A quiet step first asserts that the framer
// wants one, so no case settles bytes the framer would keep holding. At the end nothing may be
// left held.
TEST_P(MessageFramerTest, CutsTheStreamIntoMessages) {
    MessageFramer framer;
    std::vector<std::string> taken;
    for (const auto& step : GetParam().steps) {
        if (step.quiet) {
            ASSERT_TRUE(framer.quietNeeded().has_value()) << "no quiet can end what is held";
            framer.settle();
        } else {
            framer.append(step.bytes);
        }
        while (auto message = framer.next())
            taken.push_back(Shown(*message));
    }
    EXPECT_EQ(taken, GetParam().taken);
    EXPECT_FALSE(framer.holdsBytes());
}

// kFull is exactly one full piece. kDotFull is a full piece whose first byte is a dot, and it must
// still be taken as a piece, not as a command.
const std::string kFull(900, 'a');
const std::string kDotFull = "." + std::string(899, 'b');
// The name ends in ".tyx", so a quiet after it is the short one.
const std::string kAnnounce = ".RECEIVE_FILE=C:\\a\\b.tyx";

// Examples: in FullPieceSplitByAPause the quiet releases the first 400 bytes, and the remaining
// 500 come as "~", the rest of that piece. In RestBeyondAPieceIsTheNextMessage only those 500
// bytes finish the piece, and kDotFull after them is a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFramerTest,
    testing::Values(
        FramingCase{"FullPieceInTwoSegments", {{kFull.substr(0, 300)}, {kFull.substr(300)}}, {kFull}},
        FramingCase{"ShortLastPieceWaitsForQuiet", {{"tail"}, Quiet()}, {"tail"}},
        FramingCase{"PieceStartingWithADot", {{kDotFull}}, {kDotFull}},
        FramingCase{"EndOfFileInTwoSegments", {{".END_OF"}, {"_FILE"}}, {".END_OF_FILE"}},
        FramingCase{"CloseConnection", {{".CLOSE_CONNECTION"}}, {".CLOSE_CONNECTION"}},
        FramingCase{"AnnouncementEndsWhenQuiet",
                    {{".RECEIVE_FILE=C:\\a"}, {"\\b.tyx"}, Quiet()},
                    {".RECEIVE_FILE=C:\\a\\b.tyx"}},
        FramingCase{"TwoPiecesAndTheEndAtOnce",
                    {{kFull + kDotFull + ".END_OF_FILE"}},
                    {kFull, kDotFull, ".END_OF_FILE"}},
        // A sender pausing inside a message for longer than the quiet.
        FramingCase{"FullPieceSplitByAPause",
                    {{kFull.substr(0, 400)}, Quiet(), {kFull.substr(400)}},
                    {kFull.substr(0, 400), "~" + kFull.substr(400)}},
        FramingCase{"ShortPieceSplitByAPauseThenTheEnd",
                    {{"ta"}, Quiet(), {"il"}, {".END_OF_FILE"}},
                    {"ta", "~il", ".END_OF_FILE"}},
        FramingCase{"RestOfAShortPieceThatLooksLikeTheEnd",
                    {{"ta"}, Quiet(), {".E"}, {".END_OF_FILE"}},
                    {"ta", "~.E", ".END_OF_FILE"}},
        FramingCase{"EndOfFileSplitByAPauseAfterAShortPiece",
                    {{"tail"}, Quiet(), {".END_"}, {"OF_FILE"}},
                    {"tail", ".END_OF_FILE"}},
        FramingCase{"RestBeyondAPieceIsTheNextMessage",
                    {{kFull.substr(0, 400)}, Quiet(), {kFull.substr(400) + kDotFull}},
                    {kFull.substr(0, 400), "~" + kFull.substr(400), kDotFull}},
        FramingCase{"AnnouncementCommandWordSplitByAPause",
                    {{".RECEIVE_F"}, {"ILE=b.tyx"}, Quiet()},
                    {".RECEIVE_FILE=b.tyx"}},
        FramingCase{"NameSplitByAPauseThenAFullPiece",
                    {{".RECEIVE_FILE=C:\\a\\b"}, Quiet(), {".tyx" + kFull}, Quiet()},
                    {".RECEIVE_FILE=C:\\a\\b", "+.tyx", kFull}},
        FramingCase{"NameSplitThenTheFirstPieceSplitToo",
                    {{".RECEIVE_FILE=C:\\a\\b"},
                     Quiet(),
                     {".tyx" + kFull.substr(0, 450)},
                     {kFull.substr(450)},
                     Quiet()},
                    {".RECEIVE_FILE=C:\\a\\b", "+.tyx", kFull}},
        FramingCase{"NameSplitThenAnEmptyFile",
                    {{".RECEIVE_FILE=C:\\a\\b"}, Quiet(), {".tyx.END_OF_FILE"}, Quiet()},
                    {".RECEIVE_FILE=C:\\a\\b", "+.tyx", ".END_OF_FILE"}},
        FramingCase{"OnlyPieceShortAfterTheAnnouncement",
                    {{kAnnounce}, Quiet(), {"tiny"}, Quiet(), {".END_OF_FILE"}},
                    {kAnnounce, "tiny", ".END_OF_FILE"}},
        FramingCase{"EmptyFileAfterTheAnnouncement",
                    {{kAnnounce}, Quiet(), {".END_OF_FILE"}},
                    {kAnnounce, ".END_OF_FILE"}}),
    [](const testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

// A held beginning of a command is never released: next gives nothing, and quietNeeded offers no
// quiet.
TEST(MessageFramerQuietTest, ABeginningOfACommandIsNeverEndedByQuiet) {
    for (const std::string held : {".", ".END", ".CLOSE_CONN", ".RECEIVE_FILE"}) {
        MessageFramer framer;
        framer.append(held);
        EXPECT_FALSE(framer.next().has_value()) << held;
        EXPECT_FALSE(framer.quietNeeded().has_value()) << held;
    }
}

// Going by the cases, a name counts as whole when its last part has text before a dot and at least
// three characters after it. "b.ty", "a.tyx\b", "C:", an empty name and ".tyx" wait the longer
// kOpenNameMilliseconds.
TEST(MessageFramerQuietTest, AnAnnouncementWaitsLongerUntilItsNameLooksWhole) {
    struct Case {
        std::string announcement;
        int quiet;
    };
    const Case cases[] = {
        {".RECEIVE_FILE=C:\\a\\b.tyx", MessageFramer::kSettleMilliseconds},
        {".RECEIVE_FILE=logo.jpeg", MessageFramer::kSettleMilliseconds},
        {".RECEIVE_FILE=C:\\a\\b.ty", MessageFramer::kOpenNameMilliseconds},
        {".RECEIVE_FILE=C:\\a.tyx\\b", MessageFramer::kOpenNameMilliseconds},
        {".RECEIVE_FILE=C:", MessageFramer::kOpenNameMilliseconds},
        {".RECEIVE_FILE=", MessageFramer::kOpenNameMilliseconds},
        {".RECEIVE_FILE=.tyx", MessageFramer::kOpenNameMilliseconds},
    };
    for (const auto& c : cases) {
        MessageFramer framer;
        framer.append(c.announcement);
        EXPECT_EQ(framer.quietNeeded(), c.quiet) << c.announcement;
    }
}

} // namespace
} // namespace tyx
