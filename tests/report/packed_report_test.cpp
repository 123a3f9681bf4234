/*
 * Tests IsPackedReport, which decides from a file's opening bytes whether it is a packed report.
 * Each row writes its bytes to a file in a temporary folder and compares the result; a path with
 * no file behind it gives false.
 */
#include "fakes/test_support.h"
#include "report/packed_report.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// The bytes are held in a std::string so that embedded zero bytes survive; the last row builds its
// string with an explicit length of 10 for this reason.
struct PackedCase {
    const char* name;
    std::string bytes;
    bool packed;
};

void PrintTo(const PackedCase& row, std::ostream* out) {
    *out << row.name;
}

class IsPackedReportTest : public testing::TestWithParam<PackedCase> {};

TEST_P(IsPackedReportTest, LooksAtTheFirstFiveBytes) {
    test::TemporaryFolder folder;
    EXPECT_EQ(IsPackedReport(folder.writeBytes("f", GetParam().bytes)), GetParam().packed);
}

// The packed row is the five leading bytes followed by five more. The same start with only nine
// bytes in all is rejected, so a file needs at least ten bytes. A different fifth byte or
// different first two bytes are also rejected.
INSTANTIATE_TEST_SUITE_P(Starts, IsPackedReportTest,
                         testing::Values(PackedCase{"Packed",
                                                    "22\x03\x04\x14"
                                                    "abcde",
                                                    true},
                                         PackedCase{"NineBytesTooShort",
                                                    "22\x03\x04\x14"
                                                    "abcd",
                                                    false},
                                         PackedCase{"OtherBytesAfter22",
                                                    "22\x03\x04\x0a"
                                                    "abcde",
                                                    false},
                                         PackedCase{"PlainZip",
                                                    "PK\x03\x04\x14"
                                                    "abcde",
                                                    false},
                                         // Decimal codes 5 0 50 34 20 also read "50503420" when run together.
                                         PackedCase{"SameDigitsOtherBytes",
                                                    std::string("\x05\x00"
                                                                "2\"\x14"
                                                                "abcde",
                                                                10),
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path that cannot be opened yields false instead of a verdict on its contents.
TEST(IsPackedReportTest, MissingFileIsNotPacked) {
    test::TemporaryFolder folder;
    EXPECT_FALSE(IsPackedReport(folder.file("missing")));
}

} // namespace
} // namespace tyx
