/*
 * Tests three UTF-8 helpers through parameterized tables: IsValidUtf8 tells whether bytes are
 * well-formed, Utf8CutLength gives how many bytes of a text fit a limit without splitting a
 * character, and PrintableText blanks control bytes and cuts the same way. Each row's name also
 * becomes the suffix of its test name.
 */
#include "common/utf8_text.h"

#include <gtest/gtest.h>
#include <string>

namespace tyx {
namespace {

// One row: the bytes under test and whether they must count as valid UTF-8.
struct ValidityCase {
    const char* name;
    std::string text;
    bool valid;
};

// Printing only the name keeps failure output readable when the text holds invalid bytes.
void PrintTo(const ValidityCase& row, std::ostream* out) {
    *out << row.name;
}

class Utf8ValidityTest : public testing::TestWithParam<ValidityCase> {};

TEST_P(Utf8ValidityTest, TellsWellFormedUtf8) {
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid);
}

// The invalid rows cover a single Windows-1252 byte, a sequence cut short, a stray continuation
// byte, an overlong form, a surrogate and a code point above the last one. In BadByteSeventh the
// bad byte sits at index 6, inside the first eight-byte block, and LongLineCutAtTheEnd breaks off
// mid-sequence after the ASCII run.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ValidityTest,
    testing::Values(ValidityCase{"Ascii", "Total: 12", true}, ValidityCase{"TwoByte", "caf\xc3\xa9", true},
                    ValidityCase{"ThreeByteEuro", "\xe2\x82\xac", true},
                    ValidityCase{"FourByte", "\xf0\x9f\x98\x80", true},
                    ValidityCase{"Windows1252Letter", "caf\xe9", false},
                    ValidityCase{"CutSequence", "\xe2\x82", false},
                    ValidityCase{"LoneContinuation", "\x80", false},
                    ValidityCase{"OverlongSlash", "\xc0\xaf", false},
                    ValidityCase{"Surrogate", "\xed\xa0\x80", false},
                    ValidityCase{"AboveLastCodePoint", "\xf4\x90\x80\x80", false},
                    // Long lines pass their ASCII eight bytes at a time.
                    ValidityCase{"LongLineWithEuro", "Amount due in total: 12 \xe2\x82\xac", true},
                    ValidityCase{"LongLineWindows1252", "Amount due in total: caf\xe9 12", false},
                    ValidityCase{"BadByteSeventh", "Amount\xe9 due in total", false},
                    ValidityCase{"LongLineCutAtTheEnd", "Amount due in total: 12 \xe2\x82", false}),
    [](const auto& info) { return std::string(info.param.name); });

// limit is the byte budget, length the number of bytes expected to be kept.
struct CutCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::size_t length;
};

void PrintTo(const CutCase& row, std::ostream* out) {
    *out << row.name;
}

class Utf8CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(Utf8CutTest, CutsBetweenCharacters) {
    EXPECT_EQ(Utf8CutLength(GetParam().text, GetParam().limit), GetParam().length);
}

// The cut never splits a character: with limit 4, "abc" plus a two-byte character would need 5
// bytes, so 3 are kept, while "ab" plus the same character fits exactly at 4.
INSTANTIATE_TEST_SUITE_P(Cuts, Utf8CutTest,
                         testing::Values(CutCase{"ShortTextWhole", "ab\xc3\xa9", 10, 4},
                                         CutCase{"AsciiAtTheLimit", "abcdef", 4, 4},
                                         CutCase{"BeforeATwoByteCharacter", "abc\xc3\xa9", 4, 3},
                                         CutCase{"AfterATwoByteCharacter", "ab\xc3\xa9x", 4, 4},
                                         CutCase{"InsideAFourByteCharacter", "a\xf0\x9f\x98\x80", 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrintableCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string printable;
};

class PrintableTextTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, BlanksControlBytesAndCutsBetweenCharacters) {
    EXPECT_EQ(PrintableText(GetParam().text, GetParam().limit), GetParam().printable);
}

// Carriage return, line feed, escape and delete each become one blank while the printable bytes
// after the escape stay, and the cut before a two-byte character works as in Utf8CutLength.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    testing::Values(PrintableCase{"PlainTextWhole", "530 Login incorrect.", 100, "530 Login incorrect."},
                    PrintableCase{"LineBreaksAndEscape", "a\r\nb\x1b[2Jc\x7f", 100, "a  b [2Jc "},
                    PrintableCase{"CutBeforeATwoByteCharacter", "abc\xc3\xa9", 4, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tyx
