#include "common/text.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(FindNoCaseTest, FindsTheFirstOccurrenceInAnyAsciiCase) {
    constexpr auto npos = std::string_view::npos;
    struct Case {
        std::string_view text;
        std::string_view needle;
        std::size_t at;
    };
    const Case cases[] = {
        {"Customer 0000042", "customer", 0},
        {"{50}Customer 42", "CUSTOMER", 4},
        {"cuCUSTOMER", "customer", 2},     // a first byte that matches, then a miss, then the match
        {"total: 12", "12", 7},            // no letters at all
        {"abc", "abcd", npos},             // longer than the text
        {"abc", "", 0},                    // empty needle, as std::string_view::find
        {"caf\xc3\xa9", "CAF\xc3\xa9", 0}, // bytes beyond ASCII compare as they are
        {"caf\xc3\xa9", "CAF\xc3\x89", npos},
        {"xxxxA", "a", 4},
        {"a", "A", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNoCase(c.text, c.needle), c.at) << c.text << " / " << c.needle;
}

TEST(FindNoCaseTest, EqualsNoCaseComparesLengthAndLetters) {
    EXPECT_TRUE(EqualsNoCase("End_Of_File", "END_OF_FILE"));
    EXPECT_FALSE(EqualsNoCase("END_OF_FILE", "END_OF_FILE "));
    EXPECT_FALSE(EqualsNoCase("[", "{")); // '[' and '{' differ by the case bit but are no letters
}

} // namespace
} // namespace tyx
