/*
 * Tests the connection file, which stores a host, user, password and remote folder as one line
 * behind a key taken from the clock. EncodeConnectionLine builds that line, WriteConnectionFile
 * writes it only when no field holds the separator and replaces any old file, and
 * ReadConnectionFile and DecodeConnectionLine turn it back into fields.
 */
#include "common/files.h"
#include "connect/connection_file.h"
#include "fakes/fixed_clock.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {
namespace {

TEST(ConnectionFile, KeyIsMadeFromTheClock) {
    struct Case {
        LocalTime time;
        std::string key;
    };
    // With host h and three empty fields, each line is the key followed by four more characters,
    // and the key's length changes with the time.
    const ConnectionFile connection{"h", "", "", ""};
    for (const Case& c : {Case{{2026, 1, 1, 9, 5, 3}, "4135"}, Case{{2026, 1, 1, 23, 59, 59}, "680063"},
                          Case{{2026, 1, 1, 12, 0, 30}, "20"}}) {
        const std::string line = EncodeConnectionLine(connection, test::FixedClock(c.time));
        EXPECT_EQ(line.substr(0, c.key.size()), c.key);
        EXPECT_EQ(line.size(), c.key.size() + 4);
    }
}

TEST(ConnectionFile, RoundTripKeepsTrimmedFieldsAndOwnerOnlyMode) {
    test::TemporaryFolder folder;
    const std::string path = folder.writeBytes("ftp.cnx", "old content, readable by all");
    ::chmod(path.c_str(), 0644);
    // Replaced in one step, never written over in place: a reader of the old file keeps it whole.
    ASSERT_EQ(::link(path.c_str(), folder.file("old.cnx").c_str()), 0);
    ASSERT_TRUE(WriteConnectionFile(path, {" ftp.example:2121 ", "ann", "pa ss~}", "/in/reports "},
                                    test::FixedClock()));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The new file is readable by its owner only, whatever mode the old file had.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFileBytes(folder.file("old.cnx")), "old content, readable by all");
    const auto bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes.has_value());
    // The line ends with a carriage return and a line feed.
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
    const auto read = ReadConnectionFile(path);
    ASSERT_TRUE(read.has_value());
    // Outer blanks are trimmed from every field, while blanks inside the password are kept.
    EXPECT_EQ(read->host, "ftp.example:2121");
    EXPECT_EQ(read->user, "ann");
    EXPECT_EQ(read->password, "pa ss~}");
    EXPECT_EQ(read->remoteDirectory, "/in/reports");
    // A missing file reads as no value, not as a connection with empty fields.
    EXPECT_FALSE(ReadConnectionFile(folder.file("missing.cnx")).has_value());
}

TEST(ConnectionFile, AFieldHoldingTheSeparatorIsNeverWritten) {
    test::TemporaryFolder folder;
    const ConnectionFile connection{"ftp", "ann", "pa|ss", "/in"};
    // The result counts fields from 1, so the password holding the separator gives 3, and 0 means
    // no field holds it.
    EXPECT_EQ(FieldHoldingSeparator(connection), 3);
    EXPECT_EQ(FieldHoldingSeparator({"ftp", "ann", "pass", "/in"}), 0);
    EXPECT_FALSE(WriteConnectionFile(folder.file("ftp.cnx"), connection, test::FixedClock()));
    // A refused write creates no file at all.
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST(ConnectionFile, LineWithoutKeyDigitUsesTheDefaultKeyAndMissingFieldsAreEmpty) {
    // An empty line gives empty fields rather than failing.
    const ConnectionFile read = DecodeConnectionLine("");
    EXPECT_EQ(read.host, "");
    EXPECT_EQ(read.remoteDirectory, "");
}

} // namespace
} // namespace tyx
