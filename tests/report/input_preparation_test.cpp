/*
 * Tests PrepareReportInput, which turns whatever file the user opens into a report path. A listing
 * becomes a new report in the work folder using the settings for its type, a data file is merged
 * into its template, and an attachment container is unpacked into a folder of its own; a plain
 * report passes through unchanged. The fixture shares one InputPreparation built from settings,
 * the test folder as work folder, a fixed clock, scripted dialogs and test::NoZip.
 */
#include "common/files.h"
#include "common/settings.h"
#include "common/text.h"
#include "fakes/container_bytes.h"
#include "fakes/fixed_clock.h"
#include "fakes/no_zip.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "report/input_preparation.h"
#include "report/report_document.h"
#include "report/work_folder.h"
#include "report/zip.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class InputPreparationTest : public testing::Test {
protected:
    PreparedInput prepare(const std::string& path) { return PrepareReportInput(path, preparation); }

    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    test::NoZip zip;
    Settings settings;
    InputPreparation preparation{settings, folder.path(), clock, dialogs, zip};
};

TEST(InputTypes, ListingAndDataFileNamesWithTheirHeldForms) {
    // Extensions are compared without regard to case, and '.tx', '.ls', '.pr' and '.td' count the
    // same as their longer forms. The folder part is ignored. A file ending in '.tyx' or '.text',
    // or with no extension, is neither a listing nor a data file.
    const struct {
        const char* name;
        const char* listing;
        bool data;
    } cases[] = {{"a.txt", "TXT", false}, {"A.TX", "TXT", false},  {"q/b.LST", "LST", false},
                 {"b.ls", "LST", false},  {"c.Prn", "PRN", false}, {"c.PR", "PRN", false},
                 {"d.tyd", "", true},     {"D.TD", "", true},      {"e.tyx", "", false},
                 {"e.text", "", false},   {"f", "", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListingTypeOf(c.name), c.listing) << c.name;
        EXPECT_EQ(IsDataFileName(c.name), c.data) << c.name;
    }
}

TEST_F(InputPreparationTest, ListingBecomesAReportWithItsTypeSettings) {
    // A font size of 8 gives a line spacing of 200, at 25 per point, which shows the LST settings
    // were the ones used.
    settings.set("LST_FONTSIZE", "8");
    const auto listing = folder.write("stock.LST", {"first line", "second line"});
    const PreparedInput prepared = prepare(listing);
    ASSERT_TRUE(prepared.result.loaded());
    // The result is a new file inside the work folder rather than the listing itself.
    EXPECT_NE(prepared.path, listing);
    EXPECT_EQ(prepared.path.substr(0, folder.path().size()), folder.path());
    const auto report = ReadFileBytes(prepared.path);
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("SPACING=200"), std::string::npos);
    EXPECT_NE(report->find("first line"), std::string::npos);
    // Two listings opened in the same second get work files of their own.
    EXPECT_NE(prepare(listing).path, prepared.path);
}

TEST_F(InputPreparationTest, UnreadableInputsAreToldByType) {
    EXPECT_EQ(prepare(folder.file("missing.txt")).result.failure, LoadFailure::ListingUnreadable);
    EXPECT_EQ(prepare(folder.file("missing.tyd")).result.failure, LoadFailure::DataFileUnreadable);
    // A plain report needs no preparing, so its own path comes back.
    const auto plain = folder.write("plain.tyx", {"[HEADER]", "[DATA]", "x"});
    EXPECT_EQ(prepare(plain).path, plain);
}

TEST_F(InputPreparationTest, DataFileMergedIntoItsTemplateAndOpened) {
    folder.write("letter.tyx", {"[HEADER]", "[DATA]", "Dear @NAME, hello", "END_OF_FILE"});
    const auto data =
        folder.write("letter.tyd", {"TEMPLATE=" + folder.file("letter.tyx"), "@Name=Smith", "DOIT"});
    ProblemReporter problems(dialogs);
    ReportDocument document(clock, folder.path());
    IncludeDelimiters includes;
    ASSERT_TRUE(
        document.load({data, false}, includes, problems, ReportInputHooks(preparation, problems)).loaded());
    EXPECT_EQ(Trim(std::string(document.record(2))), "Dear Smith, hello");
    // Merging leaves the data file in place.
    EXPECT_TRUE(FileExists(data));
}

// A container's members go into a folder of their own, so a member named like a work file of the
// program (the instance lock) never touches it; the folder goes with the report.
TEST_F(InputPreparationTest, ContainerMembersGoIntoAFolderOfTheirOwnThatGoesWithTheReport) {
    const auto lock = folder.writeBytes("tyx.lock", "held");
    const auto container =
        folder.writeBytes("june.any", test::ContainerMemberBytes("$june", "[HEADER]\r\n[DATA]\r\nx\r\n") +
                                          test::ContainerMemberBytes("tyx.lock", "tyx.lock from the report"));

    PreparedInput prepared = prepare(container);
    ASSERT_TRUE(prepared.result.loaded());
    ASSERT_TRUE(prepared.unpacked);
    const std::string unpacked = prepared.unpacked->path();
    EXPECT_EQ(std::filesystem::path(unpacked).parent_path(), folder.path());
    // The member '$june' is opened as the report, under its own name with '.tyx' added.
    EXPECT_EQ(prepared.path, unpacked + "/$june.tyx");
    EXPECT_EQ(ReadFileBytes(unpacked + "/tyx.lock"), "tyx.lock from the report");
    EXPECT_EQ(ReadFileBytes(lock), "held");
    // Releasing the unpacked folder's owner deletes the folder along with its members.
    prepared.unpacked.reset();
    EXPECT_FALSE(std::filesystem::exists(unpacked));
}

} // namespace
} // namespace tyx
