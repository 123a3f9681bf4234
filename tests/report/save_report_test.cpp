/*
 * Exercises SaveReport up to the question that asks whether to pack the pictures and sounds a
 * report's header names. The fixture sets the language entries it uses to their own numbers in
 * angle brackets, so texts can be compared exactly. It then writes a report into a temporary
 * folder and calls SaveReport with NoZip and ScriptedDialogs. The answer is No, so each test
 * expects no path, an untouched target and an empty temp directory.
 */
#include "common/files.h"
#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/no_zip.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "report/save_report.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

namespace fs = std::filesystem;

// Packing stops at the question here: the zip service is never reached when the user says No.
class SaveReportQuestionTest : public testing::Test {
protected:
    void SetUp() override {
        // Entries 140 and 362 to 364 read as <140> and so on; temp and pics must exist before
        // files are written into them.
        for (int number : {140, 362, 363, 364})
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
        fs::create_directories(temp);
        fs::create_directories(folder.file("pics"));
    }
    // Saves a report whose header lines are lines, answering No.
    std::optional<std::string> save(const std::string& lines) {
        SaveReportRequest request;
        request.documentPath = folder.writeBytes("doc.tyx", "[HEADER]\r\n" + lines + "[DATA]\r\n");
        request.referenceDirectory = folder.path();
        request.tempDirectory = temp;
        request.target = target;
        return SaveReport(request, clock, zip, dialogs);
    }
    // canonical follows links, matching how the dialog lists each file.
    std::string real(const std::string& name) const { return fs::canonical(folder.file(name)).string(); }

    test::TemporaryFolder folder;
    const std::string temp = folder.file("temp");
    const std::string target = folder.file("packed.tyx");
    const test::FixedClock clock;
    test::NoZip zip;
    test::ScriptedDialogs dialogs;
};

TEST_F(SaveReportQuestionTest, NamesEveryPictureAndSoundByItsRealPathAndNoPacksNothing) {
    folder.writeBytes("pics/logo.png", "logo");
    const std::string key = folder.writeBytes("id_rsa", "private key");
    // A picture name that is a link to another file is shown as the file it leads to.
    fs::create_symlink(key, folder.file("pics/chart.png"));
    folder.writeBytes("packed.tyx", "the file the user agreed to replace");

    // A picture, a sound naming a file by absolute path, a link leading to that same file, and a
    // missing picture: the missing one is left out, and the shared real path is listed twice, once
    // for each line.
    EXPECT_FALSE(save("{PIC=pics/logo.png,0,0,10,10}\r\n{SND=" + key +
                      "}\r\n{PIC=pics/chart.png}\r\n"
                      "{PIC=pics/missing.png}\r\n"));

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].title, "<140>");
    EXPECT_EQ(dialogs.shown[0].text, "<362>\n\n" + real("pics/logo.png") + "\n" + real("id_rsa") + "\n" +
                                         real("id_rsa") + "\n\n<363>");
    // The existing target keeps its content because nothing was packed.
    EXPECT_EQ(ReadFileBytes(target), "the file the user agreed to replace");
    EXPECT_TRUE(fs::is_empty(temp)); // the work file of the filtered report is gone
}

TEST_F(SaveReportQuestionTest, ALongListShowsTwentyPathsAndHowManyMore) {
    std::string lines;
    for (int i = 0; i < 23; ++i) {
        const std::string name = "pics/p" + std::to_string(i) + ".png";
        folder.writeBytes(name, "picture");
        lines += "{PIC=" + name + "}\r\n";
    }
    // 23 pictures: paths p0 to p19 are listed, then "... 3 <364>", where 3 is 23 minus 20, and no
    // target file is created.
    EXPECT_FALSE(save(lines));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string& text = dialogs.shown[0].text;
    EXPECT_NE(text.find(real("pics/p19.png") + "\n... 3 <364>\n\n<363>"), std::string::npos);
    EXPECT_EQ(text.find(real("pics/p20.png")), std::string::npos);
    EXPECT_FALSE(FileExists(target));
}

} // namespace
} // namespace tyx
