/*
 * Tests ReadPolicy's check and open on real files, a FIFO, a folder and symbolic links. With
 * folders given, a path counts by where it finally leads, so links and ".." are followed before
 * the folder test. Without folders, any regular file may be read, and private extensions are
 * refused even inside the folders.
 */
#include "common/read_policy.h"
#include "fakes/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tyx {
namespace {

namespace fs = std::filesystem;

// An allowed folder beside one that is not, each with a file, a FIFO and links across.
class ReadPolicyTest : public testing::Test {
protected:
    // Each test gets fresh folders: allowed holds report.tyx, a FIFO, a subfolder and link-out to
    // the outside secret, while outside holds link-in back to the report.
    ReadPolicyTest() {
        allowed.write("report.tyx", {"x"});
        outside.write("secret", {"key"});
        ::mkfifo(allowed.file("pipe").c_str(), 0600);
        fs::create_directory(allowed.file("folder"));
        fs::create_symlink(outside.file("secret"), allowed.file("link-out"));
        fs::create_symlink(allowed.file("report.tyx"), outside.file("link-in"));
    }

    test::TemporaryFolder allowed;
    test::TemporaryFolder outside;
};

TEST_F(ReadPolicyTest, ServerReadsOnlyRegularFilesInsideItsFolders) {
    const ReadPolicy policy({allowed.path()});
    // /dev/zero lies outside the folder, so it is refused as Outside before its kind is looked at.
    const struct {
        std::string path;
        ReadRefusal refusal;
    } cases[] = {
        {allowed.file("report.tyx"), ReadRefusal::None},
        {outside.file("secret"), ReadRefusal::Outside},
        {allowed.file("link-out"), ReadRefusal::Outside},
        {allowed.path() + "/../" + fs::path(outside.path()).filename().string() + "/secret",
         ReadRefusal::Outside},
        {outside.file("link-in"), ReadRefusal::None},
        {allowed.file("pipe"), ReadRefusal::NotRegular},
        {allowed.file("folder"), ReadRefusal::NotRegular},
        {allowed.file("missing"), ReadRefusal::Missing},
        {"/dev/zero", ReadRefusal::Outside},
    };
    // check and open must give the same refusal, and open yields a descriptor only when nothing is
    // refused.
    for (const auto& c : cases) {
        EXPECT_EQ(policy.check(c.path).refusal, c.refusal) << c.path;
        const ReadPolicy::Opened opened = policy.open(c.path);
        EXPECT_EQ(opened.refusal, c.refusal) << c.path;
        EXPECT_EQ(static_cast<bool>(opened.fd), c.refusal == ReadRefusal::None) << c.path;
    }
}

TEST_F(ReadPolicyTest, ViewerReadsAnywhereButOnlyRegularFiles) {
    const ReadPolicy anywhere;
    EXPECT_EQ(anywhere.check(outside.file("secret")).refusal, ReadRefusal::None);
    // The path check returns is the resolved target of the link.
    EXPECT_EQ(anywhere.check(allowed.file("link-out")).path, fs::canonical(outside.file("secret")).string());
    // Opening a FIFO nobody writes to would wait for ever; it is refused at once instead.
    EXPECT_EQ(anywhere.open(allowed.file("pipe")).refusal, ReadRefusal::NotRegular);
    EXPECT_EQ(anywhere.open("/dev/zero").refusal, ReadRefusal::NotRegular);
}

TEST_F(ReadPolicyTest, PrivateKindsOfFileAreRefusedInsideTheFoldersToo) {
    allowed.write("ftp.CNX", {"password"});
    fs::create_symlink(allowed.file("ftp.CNX"), allowed.file("innocent.png"));
    // The ".cnx" refusal matches "ftp.CNX" whatever the case, and a link with an ordinary name is
    // judged by the file it leads to.
    const ReadPolicy policy({allowed.path()}, {".cnx"});
    EXPECT_EQ(policy.check(allowed.file("ftp.CNX")).refusal, ReadRefusal::Private);
    EXPECT_EQ(policy.open(allowed.file("innocent.png")).refusal, ReadRefusal::Private);
    EXPECT_EQ(policy.check(allowed.file("report.tyx")).refusal, ReadRefusal::None);
}

TEST_F(ReadPolicyTest, NoFolderAllowsNothing) {
    const ReadPolicy none({allowed.file("no-such-folder")});
    EXPECT_EQ(none.check(allowed.file("report.tyx")).refusal, ReadRefusal::Outside);
}

} // namespace
} // namespace tyx
