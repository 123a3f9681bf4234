/*
 * Checks that BareFileName keeps the last piece after a slash or backslash. It refuses names that
 * are empty, only dots or end in a separator. It also refuses names longer than 255 bytes or
 * holding a control character or DEL anywhere.
 */
#include "common/file_name.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(BareFileNameTest, KeepsTheLastPieceAndRefusesNamesThatLeaveTheFolderOrBreakALine) {
    struct Case {
        std::string name;
        std::optional<std::string> bare;
    };
    // The NUL case is built with an explicit length so the byte stays inside the string.
    const Case cases[] = {
        {"june.tyx", "june.tyx"},
        {"C:\\Reports\\june.tyx", "june.tyx"},
        {"../../etc/cron.d/job", "job"},
        {"caf\xc3\xa9.tyx", "caf\xc3\xa9.tyx"}, // UTF-8 is no control character
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"reports/", std::nullopt},
        {"C:\\Reports\\..", std::nullopt},
        {std::string("a\0b.tyx", 7), std::nullopt},
        {"june\n.tyx", std::nullopt},
        {"june.tyx\r", std::nullopt},
        {"tab\there.tyx", std::nullopt},
        {"esc\x1b[2J.tyx", std::nullopt},
        {"del\x7f.tyx", std::nullopt},
        {"line\nbreak/june.tyx", std::nullopt}, // also in a piece that is cut away
        {std::string(255, 'n'), std::string(255, 'n')},
        {std::string(256, 'n'), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BareFileName(c.name), c.bare) << c.name;
}

} // namespace
} // namespace tyx
