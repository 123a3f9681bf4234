/*
 * Tests how reports are packed into zip archives whose first two bytes are replaced with "22", how
 * LibzipArchive unpacks them into a temp folder, and how a report is saved together with its
 * pictures. PackReport and SaveReport write the archive. UnpackQuietly checks the archive, writes
 * its entry and reports Unpacked, Damaged or TooLarge. ExtractContainer then splits the unpacked
 * container into its members. Each test gets a new TemporaryFolder with an empty temp subfolder,
 * and language texts set to known values so that dialog titles and texts can be matched by number.
 */
#include "common/files.h"
#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "platform/libzip_archive.h"
#include "report/attachment_container.h"
#include "report/packed_report.h"
#include "report/save_report.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

namespace fs = std::filesystem;

class PackedReportTest : public testing::Test {
protected:
    void SetUp() override {
        // Each text is set to its own number in angle brackets, so a dialog's title or text shows
        // which numbered text it used, as "<44>" and "<290>" do below.
        for (int number : {0, 44, 289, 290})
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
        fs::create_directories(temp);
    }

    test::TemporaryFolder folder;
    // Built after folder because members are initialized in declaration order; archives unpack
    // here, and it must start empty for the is_empty checks and the entry count below.
    const std::string temp = folder.file("temp");
    LibzipArchive zip;
    test::ScriptedDialogs dialogs;
};

TEST_F(PackedReportTest, PackedReportIsAZipWithTwoBytesChanged) {
    const std::string content = "[HEADER]\r\n[DATA]\r\n" + std::string(5000, 'x');
    const auto source = folder.writeBytes("container", content);
    const auto packed = folder.file("june.any");
    ASSERT_TRUE(PackReport(source, packed, zip));

    const std::string bytes = ReadFileBytes(packed).value_or("");
    // The archive starts with "22" where a zip has "PK", and the bytes after those two are the
    // ones the zip library wrote.
    EXPECT_EQ(bytes.substr(0, 6), std::string("22\x03\x04\x14\x00", 6));
    EXPECT_TRUE(IsPackedReport(packed));
    // Putting "PK" back yields an ordinary zip, which shows that only the first two bytes differ
    // and lets the library read the comment and entry name.
    const auto restored = folder.writeBytes("restored.zip", "PK" + bytes.substr(2));
    EXPECT_EQ(zip.archiveComment(restored), kPackedReportComment);
    EXPECT_EQ(zip.firstEntryName(restored), "container");

    // The packed file stays unchanged, and afterwards temp holds one entry only, so the copy made
    // for the zip library to read has been removed.
    const auto unpacked = UnpackQuietly(packed, temp, zip);
    EXPECT_EQ(unpacked.outcome, UnpackOutcome::Unpacked);
    EXPECT_EQ(unpacked.path, temp + "/container");
    EXPECT_EQ(ReadFileBytes(temp + "/container"), content);
    EXPECT_EQ(ReadFileBytes(packed), bytes);
    // The copy the zip library read is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), {}), 1);
}

TEST_F(PackedReportTest, EntryNamesAreReducedToABareNameInTheTempDirectory) {
    const auto source = folder.writeBytes("data", "payload");
    for (const auto& [entry, expected] :
         std::vector<std::pair<std::string, std::string>>{{"../../escaped", "escaped"},
                                                          {"/etc/absolute", "absolute"},
                                                          {"a\\..\\win", "win"},
                                                          {"..", ""},
                                                          {"dir/", ""}}) {
        SCOPED_TRACE(entry);
        const auto packed = folder.file("p.tyx");
        ASSERT_TRUE(zip.writeArchive(packed, source, entry, kPackedReportComment));
        const std::string bytes = ReadFileBytes(packed).value_or("");
        // writeArchive is called directly here, so the first two bytes are swapped for "22" as
        // PackReport does; otherwise UnpackQuietly would not take the file as a packed report.
        WriteFileBytes(packed, "22" + bytes.substr(2));
        const auto unpacked = UnpackQuietly(packed, temp, zip);
        // Names with nothing left once folder parts are stripped, such as ".." or "dir/", are
        // refused as damaged; "../../escaped" becomes "escaped" and "a\\..\\win" becomes "win".
        if (expected.empty()) {
            EXPECT_EQ(unpacked.outcome, UnpackOutcome::Damaged);
        } else {
            EXPECT_EQ(unpacked.path, temp + "/" + expected);
            EXPECT_EQ(ReadFileBytes(unpacked.path), "payload");
        }
    }
    // Nothing was written outside temp; the first entry exists only as temp/escaped.
    EXPECT_FALSE(FileExists(folder.file("escaped")));
}

TEST_F(PackedReportTest, DamagedPackedReportIsNotUnpacked) {
    const auto source = folder.writeBytes("container", std::string(3000, 'r'));
    const auto packed = folder.file("p.tyx");
    ASSERT_TRUE(PackReport(source, packed, zip));
    const std::string bytes = ReadFileBytes(packed).value_or("");
    // Three damaged forms: the archive cut to half its size, the archive cut to 40 bytes, and the
    // changed header followed by filler. Each must be refused and leave temp empty.
    for (const std::string& damaged :
         {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 40), "22\x03\x04\x14" + std::string(100, 'g')}) {
        WriteFileBytes(packed, damaged);
        EXPECT_EQ(UnpackQuietly(packed, temp, zip).outcome, UnpackOutcome::Damaged);
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

// A small archive whose entry expands beyond the room allowed is refused before its entry is written,
// and nothing is left behind.
TEST_F(PackedReportTest, ZipBombIsRefusedAndLeavesNothing) {
    const auto source = folder.writeBytes("container", std::string(1 << 20, '\0'));
    const auto packed = folder.file("bomb.tyx");
    ASSERT_TRUE(PackReport(source, packed, zip));
    // One MiB of zero bytes compresses to under 16 KiB, so the archive is small while its entry is
    // large.
    ASSERT_LT(fs::file_size(packed), 1 << 14);
    // With a 64 KiB limit the 1 MiB entry is refused; with a limit of exactly 1 MiB it unpacks, so
    // an entry equal to the limit is allowed.
    EXPECT_EQ(UnpackQuietly(packed, temp, zip, 1 << 16).outcome, UnpackOutcome::TooLarge);
    EXPECT_TRUE(fs::is_empty(temp));
    EXPECT_EQ(UnpackQuietly(packed, temp, zip, 1 << 20).outcome, UnpackOutcome::Unpacked);
}

// The entry is written as a new file: a link planted under its name is replaced, not written through.
TEST_F(PackedReportTest, EntryIsNeverWrittenThroughAPlantedLink) {
    const auto victim = folder.writeBytes("authorized_keys", "mine");
    const auto source = folder.writeBytes("container", "ssh-rsa planted");
    const auto packed = folder.file("p.tyx");
    ASSERT_TRUE(PackReport(source, packed, zip));
    // The link sits where the entry will land and points at victim; unpacking must replace the
    // link, so victim keeps "mine".
    fs::create_symlink(victim, temp + "/container");
    EXPECT_EQ(UnpackQuietly(packed, temp, zip).path, temp + "/container");
    EXPECT_EQ(ReadFileBytes(victim), "mine");
    EXPECT_EQ(ReadFileBytes(temp + "/container"), "ssh-rsa planted");
}

// A report with two pictures, each referred to in two spellings, one of them not as the file is named.
TEST_F(PackedReportTest, SavedReportUnpacksWithItsPicturesOnce) {
    fs::create_directory(folder.file("pics"));
    folder.writeBytes("pics/Logo.png", "logo-bytes");
    const auto photo = folder.writeBytes("pics/photo.jpg", "photo-bytes");
    // Already in temp, which is also unpackedDirectory; the relative name $prev.png in a record is
    // packed from here, as out/$prev.png shows.
    WriteFileBytes(temp + "/$prev.png", "prev-bytes");
    const auto document = folder.writeBytes(
        "doc.tyx",
        "  REPORT_TITLE=June \r\n\r\n[HEADER]\r\n{PIC=pics/LOGO.png;X=10}\r\n[DATA]\r\nnot data\r\n");
    // Handed out in this order: a blank record, the logo in another spelling, the photo by full
    // path, the photo again as SND in upper case, the temp picture, then END_OF_FILE, after which
    // nothing is kept.
    std::vector<std::string> records = {" ",
                                        "{pic=PICS/logo.PNG}text PIC=outside",
                                        "{F=arial;PIC=" + photo + ",Y=2}",
                                        "{SND=" + folder.file("pics/PHOTO.JPG") + "}",
                                        "{PIC=$prev.png}",
                                        "END_OF_FILE",
                                        "after the end"};
    std::size_t next = 0;
    SaveReportRequest request;
    request.documentPath = document;
    // Returns false once every record has been given, which ends the data.
    request.nextDataRecord = [&](std::string& record) {
        if (next == records.size())
            return false;
        record = records[next++];
        return true;
    };
    request.referenceDirectory = folder.path();
    request.tempDirectory = temp;
    request.unpackedDirectory = temp;
    request.target = folder.file("june");
    const test::FixedClock clock;
    // One yes, for the single question the save asks.
    dialogs.answers = {true};

    const auto saved = SaveReport(request, clock, zip, dialogs);
    // A target without an extension is saved with ".Tyx" added, and the bare name is never
    // created.
    ASSERT_EQ(saved, folder.file("june.Tyx"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question); // the three files, before anything is packed
    EXPECT_FALSE(FileExists(folder.file("june")));
    // The rewritten report written in temp as TYXTMP953 is gone once packing is done.
    EXPECT_FALSE(FileExists(temp + "/TYXTMP953"));
    ASSERT_TRUE(IsPackedReport(*saved));

    const auto container = UnpackQuietly(*saved, temp, zip).path;
    ASSERT_FALSE(container.empty());
    const auto out = folder.file("out");
    fs::create_directory(out);
    const std::string reportMember = ContainerMemberName(temp + "/TYXTMP953");
    const std::string photoMember = ContainerMemberName(photo);
    // Each picture is stored once even though it is named twice. The logo becomes $pics_LOGO.png,
    // taken from the first spelling with its folder joined by an underscore, and the photo's path
    // and SND spelling share one member.
    EXPECT_EQ(ExtractContainer(container, out).paths,
              (std::vector<std::string>{out + "/" + reportMember, out + "/$pics_LOGO.png",
                                        out + "/" + photoMember, out + "/$prev.png"}));
    // The report is rewritten: surrounding spaces and blank lines are dropped, each picture
    // reference becomes its member name, the lower-case pic key stays, text outside braces such as
    // PIC=outside is left alone, and lines end in CRLF.
    EXPECT_EQ(ReadFileBytes(out + "/" + reportMember),
              "REPORT_TITLE=June\r\n[HEADER]\r\n{PIC=$pics_LOGO.png;X=10}\r\n[DATA]\r\n"
              "{pic=$pics_LOGO.png}text PIC=outside\r\n{F=arial;PIC=" +
                  photoMember + ",Y=2}\r\n{SND=" + photoMember + "}\r\n{PIC=$prev.png}\r\n");
    EXPECT_EQ(ReadFileBytes(out + "/$pics_LOGO.png"), "logo-bytes");
    EXPECT_EQ(ReadFileBytes(out + "/" + photoMember), "photo-bytes");
    EXPECT_EQ(ReadFileBytes(out + "/$prev.png"), "prev-bytes");
}

TEST_F(PackedReportTest, SavingKeepsATyxNameAndTellsTheTargetAndReasonWhenItCannotBeMade) {
    const auto document = folder.writeBytes("doc.tyx", "[HEADER]\r\n[DATA]\r\n");
    SaveReportRequest request;
    request.documentPath = document;
    request.tempDirectory = temp;
    request.target = folder.file("JUNE.TYX");
    const test::FixedClock clock;
    // A target already ending in .TYX, in any case, keeps its name.
    EXPECT_EQ(SaveReport(request, clock, zip, dialogs), folder.file("JUNE.TYX"));

    // The folder does not exist, so saving fails and one dialog names the target and the system's
    // reason.
    request.target = folder.file("no/such/june.tyx");
    EXPECT_FALSE(SaveReport(request, clock, zip, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "<44>");
    EXPECT_EQ(dialogs.shown[0].text, "<290>\n" + request.target + "\nNo such file or directory");
}

} // namespace
} // namespace tyx
