/*
 * Drives MessageFramer through table cases. Each case's byte arrivals are appended in turn, and
 * every message next() yields is collected after each append. Then settle() must give what is left
 * as one message and leave no bytes behind. The cases fix which messages end for certain, such as
 * a 900-byte piece or a known command, and which ones wait for settle().
 */
#include "console/message_framer.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

struct FramingCase {
    const char* name;
    std::vector<std::string> arrivals;
    std::vector<std::string> certain; // messages taken by next() after all arrivals
    std::string settled;              // what settle() then gives ("" for nothing)
};

class MessageFramerTest : public testing::TestWithParam<FramingCase> {};

// Draining next() after each append, not once at the end, checks that a message is taken as soon
// as its last byte arrives.
TEST_P(MessageFramerTest, CutsTheStreamIntoMessages) {
    MessageFramer framer;
    std::vector<std::string> taken;
    for (const auto& bytes : GetParam().arrivals) {
        framer.append(bytes);
        while (auto message = framer.next())
            taken.push_back(*message);
    }
    EXPECT_EQ(taken, GetParam().certain);
    EXPECT_EQ(framer.settle().value_or(""), GetParam().settled);
    EXPECT_FALSE(framer.holdsBytes());
}

const std::string kFull(900, 'a');
// It starts with a dot yet holds 900 bytes, so it must be taken as a data piece, not as a command.
const std::string kDotFull = "." + std::string(899, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFramerTest,
    testing::Values(
        FramingCase{"FullPieceInTwoSegments", {kFull.substr(0, 300), kFull.substr(300)}, {kFull}, ""},
        FramingCase{"ShortLastPieceWaitsForQuiet", {"tail"}, {}, "tail"},
        FramingCase{"PieceStartingWithADot", {kDotFull}, {kDotFull}, ""},
        FramingCase{"EndOfFileInTwoSegments", {".END_OF", "_FILE"}, {".END_OF_FILE"}, ""},
        FramingCase{"CloseConnection", {".CLOSE_CONNECTION"}, {".CLOSE_CONNECTION"}, ""},
        FramingCase{"AnnouncementEndsWhenQuiet",
                    {".RECEIVE_FILE=C:\\a", "\\b.tyx"},
                    {},
                    ".RECEIVE_FILE=C:\\a\\b.tyx"},
        FramingCase{"ShortPieceLookingLikeACommandStart", {".END"}, {}, ".END"},
        FramingCase{"TwoPiecesAndTheEndAtOnce",
                    {kFull + kDotFull + ".END_OF_FILE"},
                    {kFull, kDotFull, ".END_OF_FILE"},
                    ""}),
    [](const testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

} // namespace
} // namespace tyx
