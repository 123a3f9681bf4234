/*
 * Checks MergeTemplate, which reads a data file whose TEMPLATE line names a template and whose @
 * lines give field values, and writes the template's line with each field name replaced by its
 * value. Each row writes a one-line template and a data file, merges them into out.tyx and
 * compares the bytes. In every row the merged line ends in one blank and CR LF, and the data file
 * remains.
 */
#include "common/files.h"
#include "fakes/test_support.h"
#include "report/template_merge.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

struct MergeCase {
    const char* name;
    std::vector<std::string> fields; // data file lines after TEMPLATE
    std::string templateLine;
    std::string expected;
};

void PrintTo(const MergeCase& row, std::ostream* out) {
    *out << row.name;
}

class TemplateMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(TemplateMergeTest, ReplacesFieldNamesByTheirValues) {
    test::TemporaryFolder folder;
    const auto templatePath = folder.write("letter.tyx", {GetParam().templateLine});
    std::vector<std::string> data = {"TEMPLATE=" + templatePath};
    data.insert(data.end(), GetParam().fields.begin(), GetParam().fields.end());
    const auto dataPath = folder.write("june.tyd", data);
    ASSERT_TRUE(MergeTemplate(dataPath, folder.file("out.tyx")).merged());
    EXPECT_EQ(ReadFileBytes(folder.file("out.tyx")), GetParam().expected + "\r\n");
    EXPECT_TRUE(FileExists(dataPath));
}

// A name runs to ' ; . ) ( } { , = or the line end and matches in any case; an undefined name such
// as @NAMES or @B stays as written. A value keeps its leading blanks and any later =, but loses
// its trailing blanks. DOIT ends the field list, a line without @ such as x=y adds no field, and a
// value naming another field is expanded in turn.
INSTANTIATE_TEST_SUITE_P(
    Fields, TemplateMergeTest,
    testing::Values(
        MergeCase{"NameWithoutRegardToCase", {"@Name=Smith"}, "Dear @NAME,", "Dear Smith, "},
        MergeCase{"LongerNameIsAnotherField", {"@Name=Smith"}, "@NAMES @NAME", "@NAMES Smith "},
        MergeCase{
            "EveryTerminatorEndsAName", {"@A=x"}, "@A'@A;@A.@A)@A(@A}@A{@A,@A=@A", "x'x;x.x)x(x}x{x,x=x "},
        MergeCase{"ValueKeepsLeadingBlanksAndEquals", {"  @TOTAL=  1=2  "}, "(@total)", "(  1=2) "},
        MergeCase{"LaterDefinitionWins", {"@A=1", "@a=2"}, "@A", "2 "},
        MergeCase{"ValueNamingAnotherFieldIsExpanded", {"@A=@B;", "@B=b"}, "(@A)", "(b;) "},
        MergeCase{"ValueNamingItsOwnFieldStops", {"@A=@A"}, "@A and @B", "@A and @B "},
        // A name runs to the next terminator, across further "@": "@X@A" is looked up whole, and once
        // "@A" is replaced the grown name "@XB" is looked up again.
        MergeCase{"NameRunsOverFurtherAtSigns", {"@A=B", "@XB=found"}, "(@X@A)", "(found) "},
        MergeCase{"FieldsAfterDoitAreNotRead", {"@A=1", "DOIT", "@A=2"}, "@A", "1 "},
        MergeCase{"LastFieldWithoutDoitIsMerged", {"x=y", "@LAST=end"}, "@LAST", "end "},
        MergeCase{"NoFieldsLineGetsItsBlank", {}, "plain", "plain "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateMergeFailureTest, SelfReferenceGrowingTheLineStops) {
    test::TemporaryFolder folder;
    const auto templatePath = folder.write("t.tyx", {"@A"});
    const auto dataPath = folder.write("d.tyd", {"TEMPLATE=" + templatePath, "@A=x@A"});
    ASSERT_TRUE(MergeTemplate(dataPath, folder.file("out.tyx")).merged());
    // @A=x@A adds one more x before @A on each replacement; expansion stops at 500 x's followed by
    // the unreplaced @A and the usual blank.
    EXPECT_EQ(ReadFileBytes(folder.file("out.tyx")), std::string(500, 'x') + "@A \r\n");
}

TEST(TemplateMergeFailureTest, RelativeTemplateIsFoundBesideTheDataFile) {
    test::TemporaryFolder folder;
    folder.write("letter.tyx", {"Dear @N"});
    // The TEMPLATE key is matched in any case with blanks around key and value, and a relative
    // name is looked up in the data file's folder.
    const auto dataPath = folder.write("d.tyd", {"  template = letter.tyx  ", "@N=Ann"});
    ASSERT_TRUE(MergeTemplate(dataPath, folder.file("out.tyx")).merged());
    EXPECT_EQ(ReadFileBytes(folder.file("out.tyx")), "Dear Ann \r\n");
}

TEST(TemplateMergeFailureTest, MissingTemplateWritesNothingAndKeepsTheDataFile) {
    test::TemporaryFolder folder;
    // Neither a data file without a TEMPLATE line nor one naming a missing template merges; no
    // out.tyx appears, and the data file stays.
    for (const std::vector<std::string>& data :
         {std::vector<std::string>{"@A=1"}, {"TEMPLATE=" + folder.file("missing.tyx"), "@A=1"}}) {
        const auto dataPath = folder.write("d.tyd", data);
        EXPECT_FALSE(MergeTemplate(dataPath, folder.file("out.tyx")).merged());
        EXPECT_FALSE(FileExists(folder.file("out.tyx")));
        EXPECT_TRUE(FileExists(dataPath));
    }
}

} // namespace
} // namespace tyx
