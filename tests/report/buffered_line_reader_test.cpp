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

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<ReadLine> lines;
};

void PrintTo(const ReaderCase& row, std::ostream* out) {
    *out << row.name;
}

class BufferedLineReaderTest : public testing::TestWithParam<ReaderCase> {};

// Every case is read with a roomy buffer and with one smaller than a line, which must give the same.
TEST_P(BufferedLineReaderTest, CutsLinesAsLineReaderDoes) {
    test::TemporaryFolder folder;
    const std::string path = folder.writeBytes("lines", GetParam().bytes);
    EXPECT_EQ(ReadAll(path, 1 << 16), GetParam().lines);
    EXPECT_EQ(ReadAll(path, 1), GetParam().lines);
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
