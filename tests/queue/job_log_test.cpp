#include "common/files.h"
#include "fakes/test_support.h"
#include "queue/job_log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace tyx {
namespace {

JobRecord Printed(const std::string& name) {
    return {{2026, 12, 13, 8, 0, 0}, name, "folder", "office", 1, JobResult::Printed, ""};
}

std::vector<std::string> Names(const std::vector<JobRecord>& records) {
    std::vector<std::string> names;
    for (const JobRecord& record : records)
        names.push_back(record.name);
    return names;
}

TEST(JobLogTest, AppendsOneLinePerRecordAndReadsThemBackNewestFirst) {
    test::TemporaryFolder queue;
    JobLog log(queue.path());
    for (const char* name : {"a.TYX", "b.TYX", "c.TYX"})
        ASSERT_TRUE(log.append(Printed(name)));
    EXPECT_EQ(ReadFileBytes(queue.file(JobLog::kFileName)), FormatJobLine(Printed("a.TYX")) + "\n" +
                                                                FormatJobLine(Printed("b.TYX")) + "\n" +
                                                                FormatJobLine(Printed("c.TYX")) + "\n");
    EXPECT_EQ(Names(log.newest(2)), (std::vector<std::string>{"c.TYX", "b.TYX"}));
}

// A log an older program began, of seven-field lines, goes on with the job numbers of printed reports.
TEST(JobLogTest, GoesOnAfterTheLinesOfAnOlderProgram) {
    test::TemporaryFolder queue;
    queue.writeBytes(JobLog::kFileName, "2025-03-04 17:30:00\tprinted\told.TYX\tfolder\toffice\t2\t\n");
    JobLog log(queue.path());
    JobRecord printed = Printed("new.TYX");
    printed.printerJob = 42;
    ASSERT_TRUE(log.append(printed));
    const std::vector<JobRecord> read = log.newest(5);
    ASSERT_EQ(Names(read), (std::vector<std::string>{"new.TYX", "old.TYX"}));
    EXPECT_EQ(read[0].printerJob, 42);
    EXPECT_EQ(read[1].printerJob, 0);
    EXPECT_EQ(read[1].pages, 2);
}

// Each line is as long as the others, so a file of three lines' size takes three: r9 is alone in the
// log, r6 to r8 are in the previous file, and what came before is gone.
TEST(JobLogTest, RotatesAtItsSizeAndStillReadsTheNewestAcrossBothFiles) {
    test::TemporaryFolder queue;
    JobLog log(queue.path(), 3 * (FormatJobLine(Printed("r0")).size() + 1));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(log.append(Printed("r" + std::to_string(i))));
    EXPECT_EQ(Names(log.newest(100)), (std::vector<std::string>{"r9", "r8", "r7", "r6"}));
    EXPECT_EQ(Names(log.newest(2)), (std::vector<std::string>{"r9", "r8"}));
    EXPECT_EQ(LineCount(queue.file(JobLog::kFileName)), 1);
}

// The log is read from its end, block by block: records spread over many blocks come back whole and in
// order, a line still being written is passed over, and a filter takes from both files.
TEST(JobLogTest, ReadsTheNewestRecordsAFilterTakesFromTheEndOfBothFiles) {
    test::TemporaryFolder queue;
    const auto name = [](int i) {
        const std::string digits = std::to_string(i);
        return "r" + std::string(4 - digits.size(), '0') + digits;
    };
    JobLog log(queue.path(), 1000 * (FormatJobLine(Printed(name(0))).size() + 1));
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(log.append(Printed(name(i))));
    std::ofstream(queue.file(JobLog::kFileName), std::ios::app) << FormatJobLine(Printed("half"));

    std::vector<std::string> all;
    for (int i = 1499; i >= 0; --i)
        all.push_back(name(i));
    EXPECT_EQ(Names(log.newest(5000)), all);
    const auto endsIn7 = [](const JobRecord& record) { return record.name.back() == '7'; };
    EXPECT_EQ(Names(log.newest(3, endsIn7)), (std::vector<std::string>{"r1497", "r1487", "r1477"}));
    const std::vector<JobRecord> across = log.newest(52, endsIn7);
    ASSERT_EQ(across.size(), 52u);
    EXPECT_EQ(across.back().name, "r0987"); // two from the previous file
}

// What others may put under the log's names in the queue folder before the console writes there.
TEST(JobLogTest, NeitherWritesNorReadsALinkOrAnotherUsersFilePlantedUnderItsNames) {
    const std::string planted = FormatJobLine(Printed("planted")) + "\n";
    for (const std::string kind : {"symlink", "hard link", "another user's file"}) {
        if (kind == "another user's file" && ::geteuid() != 0)
            continue; // only root can give a file away
        SCOPED_TRACE(kind);
        test::TemporaryFolder queue, elsewhere;
        const std::string target = elsewhere.writeBytes("target", planted);
        for (const char* name : {JobLog::kFileName, JobLog::kPreviousFileName}) {
            const std::string path = queue.file(name);
            if (kind == "symlink") {
                std::filesystem::create_symlink(target, path);
            } else if (kind == "hard link") {
                std::filesystem::create_hard_link(target, path);
            } else {
                std::filesystem::copy_file(target, path);
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            }
        }
        JobLog log(queue.path());
        std::string failure;
        EXPECT_FALSE(log.append(Printed("x.TYX"), &failure));
        EXPECT_NE(failure.find(queue.file(JobLog::kFileName)), std::string::npos) << failure;
        EXPECT_EQ(ReadFileBytes(target), planted);
        EXPECT_EQ(ReadFileBytes(queue.file(JobLog::kFileName)), planted);
        EXPECT_TRUE(log.newest(10).empty());
    }
}

TEST(JobLogTest, NothingToReadWhereNoLogWasWritten) {
    test::TemporaryFolder queue;
    EXPECT_TRUE(JobLog(queue.path()).newest(10).empty());
    JobLog missing(queue.file("gone"));
    EXPECT_TRUE(missing.newest(10).empty());
    std::string failure;
    EXPECT_FALSE(missing.append(Printed("x.TYX"), &failure));
    EXPECT_FALSE(failure.empty());
}

} // namespace
} // namespace tyx
