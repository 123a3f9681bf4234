/*
 * Checks the attachment container format from end to end. AppendToContainer adds a member to a
 * container file as a header, then CR LF, then the member data, and test::ContainerMemberBytes
 * builds those same bytes directly, so a test can write damaged or hostile containers by hand.
 * ListContainer, ExtractContainer and IsAttachmentContainer read the containers back. Member names
 * go through ContainerMemberName on the way in. Listing and extraction keep only the last path
 * component of a stored name and skip names that give no usable file. Each test works in its own
 * TemporaryFolder, and the extraction tests create the target folder before extracting.
 */
#include "common/files.h"
#include "common/language.h"
#include "common/scramble.h"
#include "fakes/container_bytes.h"
#include "fakes/test_support.h"
#include "report/attachment_container.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// Builds the stored bytes of one member with its name exactly as given, bypassing
// ContainerMemberName, so tests can plant names and layouts by hand.
std::string Member(const std::string& name, const std::string& data) {
    return test::ContainerMemberBytes(name, data);
}

// Reduces the listing to name and length pairs in container order, so a whole listing can be
// compared with one EXPECT_EQ.
std::vector<std::pair<std::string, long long>> Listed(const std::string& container) {
    std::vector<std::pair<std::string, long long>> members;
    for (const auto& member : ListContainer(container))
        members.emplace_back(member.name, member.length);
    return members;
}

TEST(ContainerTest, AppendedMembersAreListedAndExtracted) {
    test::TemporaryFolder folder;
    const auto report = folder.writeBytes("report", "[HEADER]\r\n[DATA]\r\n");
    const auto picture = folder.writeBytes("logo.bmp", std::string("BM\0\r\n\x1a", 6));
    const auto container = folder.file("packed");
    // An empty member name makes the member take its name from the source path, passed through
    // ContainerMemberName, as the check below expects.
    ASSERT_EQ(AppendToContainer(report, container, ""), AppendResult::Appended);
    ASSERT_EQ(AppendToContainer(picture, container, "C:\\pics\\logo.bmp"), AppendResult::Appended);

    const std::string reportName = ContainerMemberName(report);
    // The container is just the two members back to back, so appending writes exactly what
    // ContainerMemberBytes builds. The bitmap data holds a NUL, CR, LF and 0x1a to show that data
    // bytes are stored unchanged.
    EXPECT_EQ(ReadFileBytes(container), Member(reportName, "[HEADER]\r\n[DATA]\r\n") +
                                            Member("$C__pics_logo.bmp", std::string("BM\0\r\n\x1a", 6)));
    EXPECT_TRUE(IsAttachmentContainer(container));
    // Listed lengths are data sizes: 18 bytes for the two-line report and 6 for the bitmap bytes.
    EXPECT_EQ(Listed(container),
              (std::vector<std::pair<std::string, long long>>{{reportName, 18}, {"$C__pics_logo.bmp", 6}}));
    const auto out = folder.file("out");
    std::filesystem::create_directory(out);
    // Each member is written under its listed name directly in the target folder, and the paths
    // come back in container order.
    EXPECT_EQ(ExtractContainer(container, out).paths,
              (std::vector<std::string>{out + "/" + reportName, out + "/$C__pics_logo.bmp"}));
    EXPECT_EQ(ReadFileBytes(out + "/$C__pics_logo.bmp"), std::string("BM\0\r\n\x1a", 6));
}

TEST(ContainerTest, HeaderBlanksStayVisibleInTheStoredForm) {
    test::TemporaryFolder folder;
    const auto container = folder.file("packed");
    ASSERT_EQ(AppendToContainer(folder.writeBytes("a", "x"), container, "$a"), AppendResult::Appended);
    const std::string stored = ReadFileBytes(container).value_or("");
    // The 398 blanks are what is left of the 400-character name field after the 9-byte start
    // marker and the two-character name "$a"; in the stored form they are still blanks.
    EXPECT_EQ(stored.substr(11, 398), std::string(398, ' '));
    // The header ends at offset 432; after it come CR LF and the single data byte.
    EXPECT_EQ(stored.substr(432), "\r\nx");
}

TEST(ContainerTest, AppendFailures) {
    test::TemporaryFolder folder;
    // A missing source and a folder given as the source are both reported as unreadable.
    EXPECT_EQ(AppendToContainer(folder.file("missing"), folder.file("c"), ""),
              AppendResult::SourceUnreadable);
    EXPECT_EQ(AppendToContainer(folder.path(), folder.file("c"), ""), AppendResult::SourceUnreadable);
    // A container path inside a folder that does not exist cannot be written.
    EXPECT_EQ(AppendToContainer(folder.writeBytes("a", "x"), folder.file("no/c"), ""),
              AppendResult::ContainerUnwritable);
}

// One row of the member name table; name only labels the test in gtest output.
struct NameCase {
    const char* name;
    std::string given;
    std::string expected;
};

// Lets gtest print a failing row by its label instead of dumping its strings.
void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.name;
}

class MemberNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(MemberNameTest, TransformsTheName) {
    EXPECT_EQ(ContainerMemberName(GetParam().given), GetParam().expected);
}

// Backslashes, colons and slashes each become an underscore, and a '$' is put in front unless the
// name already starts with one. The 500-character name comes out as '$' plus 399 characters, 400
// in all.
INSTANTIATE_TEST_SUITE_P(
    Names, MemberNameTest,
    testing::Values(NameCase{"WindowsPath", "C:\\pics\\logo.bmp", "$C__pics_logo.bmp"},
                    NameCase{"UnixPath", "/home/ann/logo.png", "$_home_ann_logo.png"},
                    NameCase{"AlreadyAMember", "$_home_ann_logo.png", "$_home_ann_logo.png"},
                    NameCase{"CutTo400", std::string(500, 'n'), "$" + std::string(399, 'n')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContainerTest, EveryMemberNameReadsBackAsWritten) {
    // Collects every printable ASCII character except the three that ContainerMemberName replaces,
    // so each of them must survive storing and listing unchanged.
    std::string printable;
    for (char c = '!'; c <= '~'; ++c)
        if (c != '/' && c != '\\' && c != ':')
            printable += c;
    test::TemporaryFolder folder;
    const auto source = folder.writeBytes("a", "x");
    // Rotating the string by 0 to 6 places puts each character at seven different offsets in the
    // name field.
    for (std::size_t shift = 0; shift < 7; ++shift) {
        const std::string name = "$" + printable.substr(shift) + printable.substr(0, shift);
        const auto container = folder.file("c" + std::to_string(shift));
        ASSERT_EQ(AppendToContainer(source, container, name), AppendResult::Appended);
        const auto members = ListContainer(container);
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].name, ContainerMemberName(name));
        // The blanks that pad the name field must not show up in the listed name.
        EXPECT_EQ(members[0].name.find(' '), std::string::npos);
    }
}

TEST(ContainerTest, HostileNamesStayInsideTheTargetFolder) {
    test::TemporaryFolder folder;
    // Traversal, absolute, backslash-separated, dot, empty and trailing-slash names, each stored
    // exactly as given.
    const auto container =
        folder.writeBytes("c", Member("../evil", "1") + Member("/tmp/absolute", "2") +
                                   Member("a\\..\\..\\win", "3") + Member("..", "4") + Member(".", "5") +
                                   Member("", "6") + Member("sub/", "7") + Member("ok", "8"));
    const auto out = folder.file("out");
    std::filesystem::create_directory(out);
    EXPECT_EQ(ExtractContainer(container, out).paths,
              (std::vector<std::string>{out + "/evil", out + "/absolute", out + "/win", out + "/ok"}));
    EXPECT_EQ(ReadFileBytes(out + "/ok"), "8");
    EXPECT_FALSE(FileExists(folder.file("evil")));
    // The test folder holds only the container and the target folder, so nothing was written
    // beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
    // Listing reduces and skips names the same way extraction does.
    EXPECT_EQ(Listed(container), (std::vector<std::pair<std::string, long long>>{
                                     {"evil", 1}, {"absolute", 1}, {"win", 1}, {"ok", 1}}));
}

TEST(ContainerTest, NameLongerThanAFileNameCanBeIsLeftOutOfListAndExtraction) {
    test::TemporaryFolder folder;
    // The 256-byte name is over the 255-byte limit for one name and is skipped. A 255-byte name is
    // kept, whether it stands alone or follows a directory part.
    const std::string longest(255, 'b');
    const auto container = folder.writeBytes("c", Member(std::string(256, 'a'), "1") + Member(longest, "2") +
                                                      Member("x/" + longest, "3"));
    const auto out = folder.file("out");
    std::filesystem::create_directory(out);
    // Both members reduce to the same name, so the path appears twice and the later member's data
    // replaces the earlier one's.
    EXPECT_EQ(ExtractContainer(container, out).paths,
              (std::vector<std::string>{out + "/" + longest, out + "/" + longest}));
    EXPECT_EQ(ReadFileBytes(out + "/" + longest), "3");
    EXPECT_EQ(Listed(container),
              (std::vector<std::pair<std::string, long long>>{{longest, 1}, {longest, 1}}));
}

TEST(ContainerTest, MemberCutShortLeavesAnEarlierMemberOfItsNameAsItWas) {
    test::TemporaryFolder folder;
    // The second '$a' loses its last two data bytes, so that member is incomplete.
    const std::string cut = Member("$a", "second");
    const auto container = folder.writeBytes("c", Member("$a", "first") + cut.substr(0, cut.size() - 2));
    const auto out = folder.file("out");
    std::filesystem::create_directory(out);
    // Only the earlier '$a' is reported and its data is untouched; the folder count below shows no
    // partial file is left behind.
    EXPECT_EQ(ExtractContainer(container, out).paths, std::vector<std::string>{out + "/$a"});
    EXPECT_EQ(ReadFileBytes(out + "/$a"), "first");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
}

TEST(ContainerTest, DamagedContainersExtractWhatIsWhole) {
    const std::string whole = Member("$one", "first") + Member("$two", "second");
    const std::string header = Member("$three", "third");
    // Each case lists the members that must come out of its bytes. A header cut short, data cut
    // short or bytes after the last member stop reading without losing earlier whole members. One
    // stray byte before a header loses that member. A plain header whose length field holds a
    // letter gives no members.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> extracted;
    } cases[] = {
        {"DataCutShort", whole + header.substr(0, header.size() - 1), {"$one", "$two"}},
        {"HeaderCutShort", whole + header.substr(0, 100), {"$one", "$two"}},
        {"TrailingBytes", whole + std::string(600, 'z'), {"$one", "$two"}},
        {"DamagedSecondHeader", Member("$one", "first") + "x" + Member("$two", "second"), {"$one"}},
        {"LengthNotANumber",
         Scramble("***BOF***" + std::string(400, 'n') + "***00000000000x1***EOL.", LanguageKey()) + "\r\nx",
         {}},
        {"Empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder;
        const auto container = folder.writeBytes("c", c.bytes);
        const auto out = folder.file("out");
        std::filesystem::create_directory(out);
        std::vector<std::string> expected;
        for (const auto& name : c.extracted)
            expected.push_back(out + "/" + name);
        EXPECT_EQ(ExtractContainer(container, out).paths, expected);
        // Listing has to stop at the same point as extraction.
        EXPECT_EQ(ListContainer(container).size(), c.extracted.size());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}),
                  static_cast<std::ptrdiff_t>(expected.size()));
    }
}

TEST(ContainerTest, MemberLargerThanItsBoundEndsTheExtractionUnwritten) {
    test::TemporaryFolder folder;
    const auto container = folder.writeBytes("c", Member("$a", "abc") + Member("$b", std::string(10, 'b')));
    const auto out = folder.file("out");
    std::filesystem::create_directory(out);
    // The third argument bounds member size. 'abc' fits within 4 bytes, but the 10-byte '$b' does
    // not, so tooLarge is set and extraction ends without writing '$b'.
    const ExtractedMembers extracted = ExtractContainer(container, out, 4);
    EXPECT_TRUE(extracted.tooLarge);
    EXPECT_EQ(extracted.paths, std::vector<std::string>{out + "/$a"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
}

// Links planted in the target folder, under the part file's name and under a member's name, are
// replaced, never written through.
TEST(ContainerTest, PlantedLinksAreNeverFollowed) {
    test::TemporaryFolder folder;
    const auto victim = folder.writeBytes("authorized_keys", "mine");
    const auto out = folder.file("out");
    std::filesystem::create_directory(out);
    // Both links point at the victim file, one under the part file's name and one under the
    // member's name.
    std::filesystem::create_symlink(victim, out + "/.member.part");
    std::filesystem::create_symlink(victim, out + "/$a");
    const auto container = folder.writeBytes("c", Member("$a", "planted line"));
    EXPECT_EQ(ExtractContainer(container, out).paths, std::vector<std::string>{out + "/$a"});
    // The victim keeps its content, and '$a' is now a regular file holding the member data.
    EXPECT_EQ(ReadFileBytes(victim), "mine");
    EXPECT_EQ(ReadFileBytes(out + "/$a"), "planted line");
    EXPECT_FALSE(std::filesystem::is_symlink(out + "/$a"));
}

TEST(ContainerTest, OnlyAWholeHeaderMakesAContainer) {
    test::TemporaryFolder folder;
    // A member with empty data is the smallest container. Cutting it to 433 bytes leaves only the
    // CR of the CR LF after the header, so it is not a container; neither is a plain report or a
    // missing file.
    EXPECT_TRUE(IsAttachmentContainer(folder.writeBytes("a", Member("$a", ""))));
    EXPECT_FALSE(IsAttachmentContainer(folder.writeBytes("b", Member("$a", "").substr(0, 433))));
    EXPECT_FALSE(IsAttachmentContainer(folder.writeBytes("c", "[HEADER]\r\n[DATA]\r\n")));
    EXPECT_FALSE(IsAttachmentContainer(folder.file("missing")));
}

} // namespace
} // namespace tyx
