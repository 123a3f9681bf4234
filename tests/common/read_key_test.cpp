/*
 * Checks ReadKey's reading of KEY=value lines against a table of rows. The rows cover case and
 * blanks, which line wins, comments, extra equals signs, the 100-line limit and long lines;
 * separate tests cover a missing file and lines ended by CR or LF alone.
 */
#include "common/read_key.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

struct KeyCase {
    const char* name;
    std::vector<std::string> lines;
    const char* key;
    const char* expected;
};

// Lets gtest name a failing row by its name instead of dumping its bytes.
void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ReadKeyTest, FindsTheValueAsTheFileReaderDoes) {
    test::TemporaryFolder folder;
    const auto path = folder.write("TYX.INI", GetParam().lines);
    EXPECT_EQ(ReadKey(path, GetParam().key), GetParam().expected);
}

// Puts the key on line lineNumber after lineNumber - 1 filler lines: 100 gives 99 fillers.
std::vector<std::string> LinesWithKeyAt(int lineNumber) {
    std::vector<std::string> lines(static_cast<std::size_t>(lineNumber - 1), "OTHER=1");
    lines.push_back("DEEP=found");
    return lines;
}

// The key matches in any case, the first matching line wins even with an empty value, and a line
// past the hundredth is never looked at.
const KeyCase kKeyCases[] = {
    {"LowerCaseKeyFound", {"queue_path=/srv/q"}, "QUEUE_PATH", "/srv/q"},
    {"LeadingBlanksTrimmed", {"   SPACING=240  "}, "spacing", "240"},
    {"BlankBeforeEqualsIsAnotherKey", {"LM =100"}, "LM", ""},
    {"BlankAfterEqualsDropped", {"LM= 100"}, "LM", "100"},
    {"FirstOfTwoWins", {"TM=1", "TM=2"}, "TM", "1"},
    {"CommentLineSkipped", {"#TM=1", "TM=2"}, "TM", "2"},
    {"EqualsAfterKeySkipped", {"OPEN===[x"}, "OPEN", "[x"},
    {"LaterEqualsKept", {"LINK=a=b"}, "LINK", "a=b"},
    {"KeyEndingAtEqualsIsEmpty", {"PRINTER=", "PRINTER=lp"}, "PRINTER", ""},
    {"LineWithoutEqualsIgnored", {"PRINTER", "\x01\xff garbage"}, "PRINTER", ""},
    {"Line100Found", LinesWithKeyAt(100), "DEEP", "found"},
    {"Line101NotFound", LinesWithKeyAt(101), "DEEP", ""},
    {"LongLineHarmless", {std::string(100000, 'x') + "=1", "K=v"}, "K", "v"},
};

// Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Rows, ReadKeyTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadKeyFile, MissingFileGivesEmptyValue) {
    EXPECT_EQ(ReadKey("/nonexistent/TYX.INI", "LM"), "");
}

TEST(ReadKeyFile, CrOnlyAndLfOnlyLineEndsAreLines) {
    test::TemporaryFolder folder;
    EXPECT_EQ(ReadKey(folder.writeBytes("cr", "A=1\rB=2\r"), "B"), "2");
    EXPECT_EQ(ReadKey(folder.writeBytes("lf", "A=1\nB=2\n"), "B"), "2");
}

} // namespace
} // namespace tyx
