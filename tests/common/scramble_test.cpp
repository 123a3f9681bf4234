#include "common/scramble.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(Scramble, RoundTripRestoresEveryPrintableCharacter) {
    // From code 42 on no character can shift down onto the blank (the largest key digit is 9).
    std::string text;
    for (int c = 42; c < 127; ++c)
        text += static_cast<char>(c);
    text += " with blanks ";
    for (const char* key : {"4719253", "37", "", "9", "12345678901234567890123"})
        EXPECT_EQ(Unscramble(Scramble(text, key), key), text) << "key " << key;
}

TEST(Scramble, TwoDigitKeyAlternatesAndBlanksUseTheirPosition) {
    // Positions 1, 3, 5 shift by 3, positions 2, 4 by 7; the blank at position 3 stays but counts.
    EXPECT_EQ(Scramble("ab cd", "37"), "^[ \\a");
}

TEST(Scramble, EmptyKeyIsThirtySeven) {
    EXPECT_EQ(Scramble("abc", ""), Scramble("abc", "37"));
}

TEST(Scramble, NonDigitKeyCharacterCountsAsZero) {
    EXPECT_EQ(Scramble("abc", "x1x"), "aac");
}

TEST(Scramble, CharacterScrambledToBlankReadsBackAsBlank) {
    const std::string stored = Scramble("$", "4");
    EXPECT_EQ(stored, " ");
    EXPECT_EQ(Unscramble(stored, "4"), " ");
}

TEST(Scramble, RotateKeyMovesFirstCharacterToTheEnd) {
    EXPECT_EQ(RotateKey("1234567"), "2345671");
    EXPECT_EQ(RotateKey(""), "");
}

} // namespace
} // namespace tyx
