/*
 * Tests LanguageTable loading a scrambled file of numbered message lines, and the scrambling
 * helpers behind it. The tests cover which number each line lands on, what stops a load, and that
 * the generated file loads.
 */
#include "common/language.h"
#include "common/scramble.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

const std::string kKey = "4719253";

// Scrambles the plain lines with kKey into TYX.LNG in the folder and returns its path.
std::string WriteLanguageFile(const test::TemporaryFolder& folder, const std::vector<std::string>& plain) {
    return folder.write("TYX.LNG", ScrambleLanguageLines(plain, kKey));
}

TEST(LanguageTable, LoadsNumberedLinesWithRotatingKey) {
    test::TemporaryFolder folder;
    // "12 |text" loads as "text", and the later "005" line replaces the earlier one.
    const auto path = WriteLanguageFile(
        folder, {"000 Tyx Printing System", "005 first", "12 |text", "005 second", "320 last entry"});
    LanguageTable table;
    ASSERT_TRUE(table.load(path, kKey, kTyxMessageCount));
    EXPECT_EQ(table.message(0), "Tyx Printing System");
    EXPECT_EQ(table.message(5), "second");
    EXPECT_EQ(table.message(12), "text");
    EXPECT_EQ(table.message(320), "last entry");
    // Numbers never written, or beyond the table, read as empty text.
    EXPECT_EQ(table.message(6), "");
    EXPECT_EQ(table.message(999), "");
}

TEST(LanguageTable, SameLineScrambledDifferentlyOnLinesOneAndTwo) {
    const auto stored = ScrambleLanguageLines({"001 Help", "001 Help"}, kKey);
    EXPECT_NE(stored[0], stored[1]);
    EXPECT_EQ(UnscrambleLanguageLines(stored, kKey), (std::vector<std::string>{"001 Help", "001 Help"}));
}

TEST(LanguageTable, KeyRepeatsAfterSevenLines) {
    std::vector<std::string> plain(8, "007 same");
    const auto stored = ScrambleLanguageLines(plain, kKey);
    // Of eight equal lines the first and the eighth match, so a line's scrambling cycles every
    // seven positions.
    EXPECT_EQ(stored[0], stored[7]);
}

struct CorruptCase {
    const char* name;
    std::string bytes;
    int highest;
};

TEST(LanguageTable, CorruptFilesDoNotLoad) {
    test::TemporaryFolder folder;
    const std::string good = ScrambleLanguageLines({"001 Help"}, kKey)[0] + "\r\n";
    // The three-character case scrambles "002" as the second of two lines, so its key fits its
    // place after good in the file; the junk case writes raw bytes.
    const CorruptCase cases[] = {
        {"trailing empty line", good + "\r\n", kTyxMessageCount},
        {"line of three characters", good + ScrambleLanguageLines({"x", "002"}, kKey)[1] + "\r\n",
         kTyxMessageCount},
        {"number above the range",
         ScrambleLanguageLines({std::to_string(kTyxMessageCount + 1) + " too far"}, kKey)[0],
         kTyxMessageCount},
        {"binary junk", std::string("\x01\x02\x03\x04\x05\xff\xfe\n\n", 9), kTyxMessageCount},
    };
    for (const auto& c : cases) {
        LanguageTable table;
        EXPECT_FALSE(table.load(folder.writeBytes("bad.lng", c.bytes), kKey, c.highest)) << c.name;
    }
    LanguageTable table;
    EXPECT_FALSE(table.load(folder.file("missing.lng"), kKey, kTyxMessageCount));
}

TEST(LanguageTable, ConnectEditorRangeAcceptsUpTo369) {
    test::TemporaryFolder folder;
    const auto path = WriteLanguageFile(folder, {"369 editor text"});
    LanguageTable table;
    ASSERT_TRUE(table.load(path, kKey, kConnectMessageCount));
    EXPECT_EQ(table.message(369), "editor text");
}

TEST(LanguageTable, GeneratedLanguageFileLoadsInBothPrograms) {
    LanguageTable table;
    // Reads the file generated into the binary folder with the program's own LanguageKey rather
    // than the test key.
    ASSERT_TRUE(table.load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount));
    EXPECT_FALSE(table.message(119).empty());
    EXPECT_FALSE(table.message(109).empty());
}

} // namespace
} // namespace tyx
