/*
 * Checks the one-line text form of a job record: FormatJobLine writes time, result word, name,
 * origin, printer, pages and reason as seven tab-separated fields, adding an eighth field only for
 * a positive printing-system job number. ParseJobLine reads such a line back, or gives no record
 * for a line of any other form. Hostile texts show that tabs, line ends and control bytes in a
 * text field become blanks while UTF-8 is kept. Further cases cover texts cut at the byte limits,
 * every result word, and lines written by older programs.
 */
#include "queue/job_record.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace tyx {
namespace {

// Every text field gets the same text, so one comparison covers name, origin, printer and reason;
// the fixed time, 3 pages and Held are the values the tests read back.
JobRecord Record(const std::string& text) {
    return {{2026, 12, 13, 8, 5, 9}, text, text, text, 3, JobResult::Held, text};
}

struct HostileCase {
    const char* label;
    std::string text;
    // Each control byte of the input becomes one blank here, so a tab or CR becomes a single
    // space.
    std::string shown; // what the line keeps of it
};

// Lets gtest name a failing case by its label instead of printing raw input that may hold control
// bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.label;
}

class JobLineHostileTest : public testing::TestWithParam<HostileCase> {};

// Every text field comes from outside (a peer's file name, a reason naming a file): whatever it holds,
// the record stays one line of seven fields and reads back as written, control bytes made blanks.
TEST_P(JobLineHostileTest, StaysOneLineOfSevenFieldsAndReadsBack) {
    const std::string line = FormatJobLine(Record(GetParam().text));
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    // Six tabs means exactly seven fields, so no tab taken from a text field survived to shift the
    // later fields.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
    const std::optional<JobRecord> read = ParseJobLine(line);
    ASSERT_TRUE(read) << line;
    for (const std::string* field : {&read->name, &read->origin, &read->printer, &read->reason})
        EXPECT_EQ(*field, GetParam().shown);
    // The time reads back zero-padded, so 8:05:09 is shown as 08:05:09.
    EXPECT_EQ(DateText(read->time) + " " + TimeText(read->time), "2026-12-13 08:05:09");
    EXPECT_EQ(read->result, JobResult::Held);
    EXPECT_EQ(read->pages, 3);
}

// In LineEnds, the CR and LF become two blanks and the tab becomes one, so the text cannot start a
// second record line. The explicit length 8 in EscapeNulAndDelete keeps the NUL byte, which would
// otherwise end the literal; ESC, NUL and DEL each become one blank.
INSTANTIATE_TEST_SUITE_P(
    Fields, JobLineHostileTest,
    testing::Values(HostileCase{"Plain", "june.TYX", "june.TYX"}, HostileCase{"Empty", "", ""},
                    HostileCase{"Tab", "a\tprinted\tb", "a printed b"},
                    HostileCase{"LineEnds", "a\r\n2026-01-01 00:00:00\tprinted",
                                "a  2026-01-01 00:00:00 printed"},
                    HostileCase{"EscapeNulAndDelete", std::string("a\x1b[2J\0b\x7f", 8), "a [2J b "},
                    HostileCase{"Utf8Kept", "Rechnung für März.TYX", "Rechnung für März.TYX"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.label; });

// Filling the field up to one byte under the limit puts the two-byte é across the limit, so the
// whole character is dropped and only the 'n' bytes remain. The reason has its own larger limit
// and is cut the same way.
TEST(JobLineTest, LongTextsAreCutWithoutSplittingACharacter) {
    JobRecord record = Record(std::string(kMaxJobFieldBytes - 1, 'n') + "é");
    record.reason = std::string(kMaxJobReasonBytes - 1, 'r') + "é and more";
    const std::optional<JobRecord> read = ParseJobLine(FormatJobLine(record));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, std::string(kMaxJobFieldBytes - 1, 'n'));
    EXPECT_EQ(read->reason, std::string(kMaxJobReasonBytes - 1, 'r'));
}

TEST(JobLineTest, EveryResultHasItsWordAndReadsBack) {
    const std::pair<JobResult, const char*> words[] = {{JobResult::Printed, "printed"},
                                                       {JobResult::Held, "held"},
                                                       {JobResult::Forwarded, "forwarded"},
                                                       {JobResult::Deleted, "deleted"},
                                                       {JobResult::Viewed, "viewed"}};
    for (const auto& [result, word] : words) {
        JobRecord record = Record("x");
        record.result = result;
        const std::string line = FormatJobLine(record);
        EXPECT_EQ(JobResultWord(result), word);
        // The exact line fixes the field order: time, result word, name, origin, printer, pages
        // and reason, with no eighth field for a record without a job number.
        EXPECT_EQ(line, std::string("2026-12-13 08:05:09\t") + word + "\tx\tx\tx\t3\tx");
        ASSERT_TRUE(ParseJobLine(line));
        EXPECT_EQ(ParseJobLine(line)->result, result);
    }
}

struct PrinterJobCase {
    const char* label;
    int printerJob;
    std::string line; // the line written, from its result word on
};

void PrintTo(const PrinterJobCase& job, std::ostream* out) {
    *out << job.label;
}

class JobLinePrinterJobTest : public testing::TestWithParam<PrinterJobCase> {};

// The printing system's job number is an eighth field, only where there is one: every other line stays
// the seven fields the older programs write and read.
TEST_P(JobLinePrinterJobTest, IsAnEighthFieldOnlyWhenThereIsOne) {
    JobRecord record = Record("x");
    record.result = JobResult::Printed;
    record.printerJob = GetParam().printerJob;
    const std::string line = "2026-12-13 08:05:09\t" + GetParam().line;
    EXPECT_EQ(FormatJobLine(record), line);
    const std::optional<JobRecord> read = ParseJobLine(line);
    ASSERT_TRUE(read) << line;
    // Zero and negative job numbers write no eighth field and read back as 0, for example
    // std::max(-1, 0) = 0. INT_MAX is written in full.
    EXPECT_EQ(read->printerJob, std::max(GetParam().printerJob, 0));
    EXPECT_EQ(read->printer, "x");
    EXPECT_EQ(read->reason, "x");
}

INSTANTIATE_TEST_SUITE_P(Numbers, JobLinePrinterJobTest,
                         testing::Values(PrinterJobCase{"None", 0, "printed\tx\tx\tx\t3\tx"},
                                         PrinterJobCase{"Negative", -1, "printed\tx\tx\tx\t3\tx"},
                                         PrinterJobCase{"Printed", 42, "printed\tx\tx\tx\t3\tx\t42"},
                                         PrinterJobCase{"Large", 2147483647,
                                                        "printed\tx\tx\tx\t3\tx\t2147483647"}),
                         [](const testing::TestParamInfo<PrinterJobCase>& info) { return info.param.label; });

// A line an older program wrote, with its seven fields, reads as it was written, without a job number.
TEST(JobLineTest, SevenFieldLineOfAnOlderProgramReadsWithoutJobNumber) {
    // The trailing tab holds an empty reason, which still counts as the seventh field.
    const std::optional<JobRecord> read =
        ParseJobLine("2025-03-04 17:30:00\tprinted\tjune.TYX\tTCP 10.0.0.5\toffice\t12\t");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->result, JobResult::Printed);
    EXPECT_EQ(read->name, "june.TYX");
    EXPECT_EQ(read->origin, "TCP 10.0.0.5");
    EXPECT_EQ(read->printer, "office");
    EXPECT_EQ(read->pages, 12);
    EXPECT_EQ(read->reason, "");
    EXPECT_EQ(read->printerJob, 0);
}

TEST(JobLineTest, LinesOfAnyOtherFormAreNoRecord) {
    // The rejected lines are: empty, six fields, a non-numeric eighth field, an empty eighth
    // field, a negative eighth field (-4), nine fields, an hour without its leading zero, a 'T'
    // between date and time, an unknown result word, and a page count that is a word or empty.
    for (const char* line :
         {"", "2026-12-13 08:05:09\tprinted\tx\tx\tx\t3", "2026-12-13 08:05:09\tprinted\tx\tx\tx\t3\tx\tx",
          "2026-12-13 08:05:09\tprinted\tx\tx\tx\t3\tx\t", "2026-12-13 08:05:09\tprinted\tx\tx\tx\t3\tx\t-4",
          "2026-12-13 08:05:09\tprinted\tx\tx\tx\t3\tx\t42\tx", "2026-12-13 8:05:09\tprinted\tx\tx\tx\t3\tx",
          "2026-12-13T08:05:09\tprinted\tx\tx\tx\t3\tx", "2026-12-13 08:05:09\tlost\tx\tx\tx\t3\tx",
          "2026-12-13 08:05:09\tprinted\tx\tx\tx\tthree\tx", "2026-12-13 08:05:09\tprinted\tx\tx\tx\t\tx"})
        EXPECT_FALSE(ParseJobLine(line)) << line;
}

} // namespace
} // namespace tyx
