/*
 * Tests where ExpandIncludes looks for the file named in a report's '{COPY=...}' line. A relative
 * name is tried beside the report first and then as written, relative to the current folder; an
 * absolute name is only taken as written. Expanded lines go to a LineSink that collects their
 * text, and CurrentFolder switches the process working folder for the length of one test.
 */
#include "common/language.h"
#include "fakes/test_support.h"
#include "report/include_expansion.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tyx {
namespace {

class CollectedLines : public LineSink {
public:
    // Keeps the text of each line and ignores the number that comes with it.
    void line(std::string_view text, std::uint64_t) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Runs the test in a folder of its own, so a name taken as written is found there, and goes back after.
class CurrentFolder {
public:
    // The folder in use before is saved first so the destructor can go back to it.
    explicit CurrentFolder(const std::string& folder) : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_before); }
    // Copying is disabled so that only one object restores the folder.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_before;
};

struct LookupCase {
    const char* name;
    bool besideReport;    // parts/total.txt exists beside the report
    bool inCurrentFolder; // parts/total.txt exists in the current folder
    std::string included; // the line the include becomes
};

void PrintTo(const LookupCase& row, std::ostream* out) {
    *out << row.name;
}

class IncludeLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(IncludeLookupTest, RelativeIncludeIsLookedForBesideTheReportFirst) {
    // Message 147 becomes 'missing', the text that the line for an include found nowhere carries.
    ProcessLanguage().set(147, "missing");
    test::TemporaryFolder folder;
    const LookupCase& row = GetParam();
    for (const char* sub : {"reports/parts", "work/parts"})
        std::filesystem::create_directories(folder.file(sub));
    if (row.besideReport)
        folder.write("reports/parts/total.txt", {"beside the report"});
    if (row.inCurrentFolder)
        folder.write("work/parts/total.txt", {"in the current folder"});
    const std::string report = folder.write("reports/june.tyx", {"{COPY=parts/total.txt}"});
    // The report lives in 'reports' while the current folder is 'work', so the two places that
    // could hold 'parts/total.txt' differ.
    const CurrentFolder inWork(folder.file("work"));

    CollectedLines sink;
    const ExpansionResult result = ExpandIncludes(report, folder.file("copy.tyx"), {}, sink, {});
    EXPECT_TRUE(result.written);
    // The include line becomes the included file's single line, or, when no file is found, a line
    // carrying message 147.
    EXPECT_EQ(sink.lines, std::vector<std::string>{row.included});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IncludeLookupTest,
    testing::Values(LookupCase{"OnlyBesideTheReport", true, false, "beside the report"},
                    LookupCase{"BesideTheReportWinsOverTheCurrentFolder", true, true, "beside the report"},
                    LookupCase{"NotBesideTakenAsWritten", false, true, "in the current folder"},
                    LookupCase{"NowhereIsAMessageLine", false, false, "{100}missing{\\N}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeLookup, AbsoluteNameIsTakenAsWritten) {
    test::TemporaryFolder folder;
    for (const char* sub : {"reports", "elsewhere"})
        std::filesystem::create_directories(folder.file(sub));
    const std::string part = folder.write("elsewhere/total.txt", {"absolute"});
    folder.write("reports/total.txt", {"beside the report"});
    // A 'total.txt' also sits beside the report, yet the absolute name is what gets used.
    const std::string report = folder.write("reports/june.tyx", {"{COPY=" + part + "}"});
    CollectedLines sink;
    ExpandIncludes(report, folder.file("copy.tyx"), {}, sink, {});
    EXPECT_EQ(sink.lines, std::vector<std::string>{"absolute"});
}

} // namespace
} // namespace tyx
