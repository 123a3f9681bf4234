#include "fakes/test_support.h"
#include "report/buffered_line_reader.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

struct ReadLine {
    std::string text;
    std::uint64_t offset;
    bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> ReadAll(const std::string& path, std::size_t blockSize) {
    BufferedLineReader reader(path, blockSize);
    std::vector<ReadLine> lines;
    std::string_view line;
    while (reader.next(line))
        lines.push_back({std::string(line), reader.lineOffset()});
    return lines;
}

// The text of each line and whether it came cut, by either reader.
using CutLines = std::vector<std::pair<std::string, bool>>;

CutLines BufferedLines(const std::string& path, std::size_t blockSize, std::size_t maxLine) {
    BufferedLineReader reader(path, blockSize, maxLine);
    CutLines lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line, reader.lineCut());
    return lines;
}

CutLines SimpleLines(const std::string& path, std::size_t maxLine) {
    LineReader reader(path, maxLine);
    CutLines lines;
    std::string line;
    while (reader.next(line))
        lines.emplace_back(line, reader.lineCut());
    return lines;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<ReadLine> lines;
};

void PrintTo(const ReaderCase& row, std::ostream* out) {
    *out << row.name;
}

class BufferedLineReaderTest : public testing::TestWithParam<ReaderCase> {};

// Every case is read with a roomy buffer; then with line bounds so small that the buffer (a line and its
// end) is smaller than most lines, where both readers must cut the same lines the same way.
TEST_P(BufferedLineReaderTest, CutsLinesAsLineReaderDoes) {
    test::TemporaryFolder folder;
    const std::string path = folder.writeBytes("lines", GetParam().bytes);
    EXPECT_EQ(ReadAll(path, 1 << 16), GetParam().lines);
    for (const std::size_t maxLine : {1, 2, 3, 7, 299, 300, 301}) {
        SCOPED_TRACE(maxLine);
        EXPECT_EQ(BufferedLines(path, 1, maxLine), SimpleLines(path, maxLine));
    }
}

const ReaderCase kReaderCases[] = {
    {"Empty", "", {}},
    {"CrLf", "ab\r\ncd\r\n", {{"ab", 0}, {"cd", 4}}},
    {"LfOnly", "ab\ncd\n", {{"ab", 0}, {"cd", 3}}},
    {"CrOnly", "ab\rcd\r", {{"ab", 0}, {"cd", 3}}},
    {"NoFinalLineEnd", "ab\r\ncd", {{"ab", 0}, {"cd", 4}}},
    {"EmptyLines", "\r\n\n\r", {{"", 0}, {"", 2}, {"", 3}}},
    {"LfCrIsTwoLineEnds", "a\n\rb", {{"a", 0}, {"", 2}, {"b", 3}}},
    {"BinaryBytesKept", std::string("a\0b\xff\r\n", 6), {{std::string("a\0b\xff", 4), 0}}},
    {"LongLine", std::string(300, 'x') + "\r\ny", {{std::string(300, 'x'), 0}, {"y", 302}}},
};

INSTANTIATE_TEST_SUITE_P(Rows, BufferedLineReaderTest, testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is one endless line (a hostile report or command file) takes a buffer of one bounded line:
// the line comes cut and flagged, and the line after it is read at its own offset.
TEST(BufferedLineReaderBound, ALineLongerThanTheBoundComesCutAndTheNextFollows) {
    test::TemporaryFolder folder;
    const std::string endless(3 * kMaxLineBytes + 5, 'x');
    const std::string path = folder.writeBytes("endless", "short\r\n" + endless + "\r\nnext");
    BufferedLineReader reader(path, 4096);
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "short");
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.size(), kMaxLineBytes);
    EXPECT_TRUE(reader.lineCut());
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(reader.lineCut());
    EXPECT_EQ(reader.lineOffset(), 7 + endless.size() + 2);
    EXPECT_FALSE(reader.next(line));
}

TEST(BufferedLineReaderSeek, ReadsAgainFromAnOffsetInsideAndOutsideTheBuffer) {
    test::TemporaryFolder folder;
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    const std::string path = folder.writeBytes("lines", bytes);
    BufferedLineReader reader(path, 64);
    std::string_view line;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(reader.next(line));
    ASSERT_TRUE(reader.seek(bytes.find("line 48")));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "line 48");
    ASSERT_TRUE(reader.seek(bytes.find("line 3\r")));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "line 3");
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "line 4");
    ASSERT_TRUE(reader.seek(bytes.find("line 99")));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "line 99");
    EXPECT_FALSE(reader.next(line));
}

TEST(BufferedLineReaderOpen, MissingFileAndDirectoryAreNotOpen) {
    test::TemporaryFolder folder;
    EXPECT_FALSE(BufferedLineReader(folder.file("missing")).isOpen());
    EXPECT_FALSE(BufferedLineReader(folder.path()).isOpen());
}

} // namespace
} // namespace tyx
