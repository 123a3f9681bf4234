#include "fakes/test_support.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace tyx {
namespace {

struct RunResult {
    int status;
    std::string output; // standard output and standard error
};

// display: env's words for the variables that choose the screen (offscreen unless told otherwise).
RunResult RunBuilt(const std::string& program, const std::string& environment, const std::string& arguments,
                   const std::string& display = "QT_QPA_PLATFORM=offscreen") {
    // A program that should have ended but waits in its window is stopped after a minute.
    const std::string command = "timeout 60 env " + display + " " + environment + " " + test::BinDirectory() +
                                "/" + program + " " + arguments + " 2>&1";
    RunResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunTyx(const std::string& environment, const std::string& arguments) {
    return RunBuilt("tyx", environment, arguments);
}

// Asked for help or the version, each program answers and ends without starting anything (tyx would
// otherwise take a first "-" argument for a console switch and start a print server); an option it does
// not know, or a file it cannot read, is told on standard error with the usual statuses.
TEST(TyxProgram, AnswersHelpVersionAndBadCommandLinesLikeLinuxPrograms) {
    test::TemporaryFolder home;
    const std::string environment = "TEMP=" + home.path();
    test::TemporaryFolder pipes;
    const std::string fifo = pipes.file("pipe.tyx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); // nobody ever writes into it
    struct Case {
        std::string program;
        std::string arguments;
        int status;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"tyx", "--help", 0, "Usage: tyx"},
        {"tyx", "-h", 0, "Usage: tyx"},
        {"tyx", "--version", 0, std::string("tyx ") + TYX_VERSION},
        {"tyx", "--bogus", 2, "tyx: unknown option --bogus"},
        {"tyxconnect", "--help", 0, "Usage: tyxconnect"},
        {"tyxconnect", "--version", 0, std::string("tyxconnect ") + TYX_VERSION},
        {"tyxconnect", "--bogus", 2, "tyxconnect: unknown option --bogus"},
        {"tyxrender", "--help", 0, "Usage: tyxrender"},
        {"tyxrender", "--version", 0, std::string("tyxrender ") + TYX_VERSION},
        {"tyxrender", "--bogus", 2, "tyxrender: unknown option --bogus"},
        {"tyxrender", home.file("gone.tyx") + " " + home.file("page.png"), 1,
         "cannot read " + home.file("gone.tyx") + ": No such file or directory"},
        {"tyxrender", home.file("gone.tyx") + " " + home.file("page.xyz"), 2, "must be a .png or a .pdf"},
        {"tyxrender", fifo + " " + home.file("page.png"), 1, "cannot read " + fifo + ": not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments);
        const RunResult run = RunBuilt(c.program, environment, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
    EXPECT_TRUE(home.fileNames().empty()); // no print server started, no work folder made
}

// Without a display, or with one that cannot be reached, nobody would see a message box: the viewer says
// on standard error what it would have shown, with the system's reason, and ends with status 1 instead
// of waiting unseen.
TEST(TyxProgram, WithoutADisplayTheViewerTellsWhyOnStandardErrorAndEnds) {
    test::TemporaryFolder home;
    const std::string temp = "TEMP=" + home.path();
    const struct {
        const char* name;
        std::string display;
    } displays[] = {
        {"no display", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"},
        {"a display out of reach", "-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:59"},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(d.name);
        const RunResult missing = RunBuilt("tyx", temp, home.file("gone.tyx"), d.display);
        EXPECT_EQ(missing.status, 1);
        EXPECT_NE(missing.output.find(home.file("gone.tyx") + "\nNo such file or directory"),
                  std::string::npos)
            << missing.output;
        const RunResult empty = RunBuilt("tyx", temp, "", d.display);
        EXPECT_EQ(empty.status, 1);
        EXPECT_NE(empty.output.find("tyx: no display to show the viewer on"), std::string::npos)
            << empty.output;
    }
}

TEST(TyxProgram, EndsWithStatusOneOnFatalFailures) {
    test::TemporaryFolder home;
    const std::string temp = "TEMP=" + home.path();
    // A report without its markers ends the viewer with Msg::FileNotReportLinesHeader.
    const std::string broken = home.write("broken.tyx", {"REPORT_TITLE=x", "no markers", "at all"});
    const RunResult viewer = RunTyx(temp, broken);
    EXPECT_EQ(viewer.status, 1);
    EXPECT_FALSE(viewer.output.empty());
    const RunResult missing = RunTyx(temp, home.file("gone.tyx"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find(home.file("gone.tyx")), std::string::npos);
    const RunResult console = RunTyx(temp, "-V -P" + home.file("missing"));
    EXPECT_EQ(console.status, 1);
    EXPECT_NE(console.output.find(home.file("missing")), std::string::npos);

    std::filesystem::copy_file(test::BinDirectory() + "/TYX.LNG", home.file("TYX.LNG"));
    const RunResult noSettings = RunTyx(temp + " TYX_HOME=" + home.path(), "x.tyx");
    EXPECT_EQ(noSettings.status, 1);
    EXPECT_NE(noSettings.output.find("TYX.INI"), std::string::npos);

    // A work folder others may write in: refused, named on standard error.
    std::filesystem::create_directory(home.file("open"));
    std::filesystem::create_directory(home.file("open/Tyx"));
    std::filesystem::permissions(home.file("open/Tyx"), std::filesystem::perms::all);
    home.write("TYX.INI", {"QUEUE_PATH=" + home.path()});
    const RunResult openTemp = RunTyx("TEMP=" + home.file("open") + " TYX_HOME=" + home.path(), "-V");
    EXPECT_EQ(openTemp.status, 1);
    EXPECT_NE(openTemp.output.find(home.file("open/Tyx")), std::string::npos);

    std::filesystem::remove(home.file("TYX.LNG"));
    const RunResult noLanguage = RunTyx(temp + " TYX_HOME=" + home.path(), "x.tyx");
    EXPECT_EQ(noLanguage.status, 1);
    EXPECT_NE(noLanguage.output.find("Tyx.lng file doesn't exist or is corrupted. Program won't start.\n" +
                                     home.file("TYX.LNG")),
              std::string::npos)
        << noLanguage.output;
}

} // namespace
} // namespace tyx
