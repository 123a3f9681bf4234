/*
 * Checks that ParseCommandLine sorts the arguments into viewer or console mode, and that
 * DescribeCommandLine renders the result as a one-line summary. Every case passes OnlyHomeExists
 * as the existence test, so "/home" counts as an existing path rather than an option word. Viewer
 * cases check the document path, the display name and the options. Console cases check the dash
 * switches, the refused queue path and the stray word.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// Only "/home" exists, so a slash-led word can be told apart as a real path ("/home") or an option
// word ("/PZ").
bool OnlyHomeExists(const std::string& path) {
    return path == "/home";
}

// Per the table, a bare "report" gets the display name "report.tyx" while its document stays
// "report". "/P" ahead of the document leaves both empty with no options, and the lower-case "/pe"
// is described as "P edit".
TEST(CommandLineViewer, DocumentAndOptionWord) {
    const struct {
        std::vector<std::string> args;
        const char* document;
        const char* displayName;
        const char* described;
    } cases[] = {
        {{"report"}, "report", "report.tyx", "viewer: document=\"report\" options="},
        {{"/data/My Reports/June.tyx"},
         "/data/My Reports/June.tyx",
         "/data/My Reports/June.tyx",
         "viewer: document=\"/data/My Reports/June.tyx\" options="},
        {{"June.tyx", "/PZ"}, "June.tyx", "June.tyx", "viewer: document=\"June.tyx\" options=PZ"},
        {{"/OS"}, "", "", "viewer: document=\"\" options=OS"},
        {{"/P", "June.tyx"}, "", "", "viewer: document=\"\" options="},
        {{"June.tyx", "/home"}, "June.tyx", "June.tyx", "viewer: document=\"June.tyx\" options="},
        {{"June.tyx", "/pe"}, "June.tyx", "June.tyx", "viewer: document=\"June.tyx\" options=P edit"},
        {{}, "", "", "viewer: document=\"\" options="},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args, OnlyHomeExists);
        EXPECT_EQ(line.mode, StartMode::Viewer);
        EXPECT_EQ(line.documentPath, c.document);
        EXPECT_EQ(line.displayName, c.displayName);
        EXPECT_EQ(DescribeCommandLine(line), c.described);
    }
}

// The last two cases differ by one empty word: "-V" as the eleventh word is ignored (hidden), and
// as the tenth it counts (visible). A queue path with a trailing slash is refused. "-Fconn" gets
// ".cnx" added, while "Conn.CNX" keeps its own extension.
TEST(CommandLineConsole, SwitchesInTheFirstTenWords) {
    const struct {
        std::vector<std::string> args;
        const char* described;
        bool refused;
    } cases[] = {
        {{"-v", "-P/srv/Queue"}, "console: queue=\"/srv/Queue\" visible", false},
        {{"-P/srv/queue/"}, "console: queue=\"/srv/queue/\" hidden", true},
        {{"-s", "-i", "-SX", "-EDIT"}, "console: queue=\"\" hidden queue-viewing no-tray edit", false},
        {{"-Fconn"}, "console: queue=\"\" hidden connection=\"conn.cnx\"", false},
        {{"-FConn.CNX"}, "console: queue=\"\" hidden connection=\"Conn.CNX\"", false},
        {{"-x", "", "", "", "", "", "", "", "", "", "-V"}, "console: queue=\"\" hidden", false},
        {{"-x", "", "", "", "", "", "", "", "", "-V"}, "console: queue=\"\" visible", false},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args, OnlyHomeExists);
        EXPECT_EQ(line.mode, StartMode::Console);
        EXPECT_EQ(DescribeCommandLine(line), c.described);
        EXPECT_EQ(line.queuePathRefused, c.refused);
    }
}

// A slash-led option word after a console switch still sets its option and is not reported as
// stray.
TEST(CommandLineConsole, OptionWordAppliesInConsoleModeToo) {
    const CommandLine line = ParseCommandLine({"-V", "/E"}, OnlyHomeExists);
    EXPECT_TRUE(line.editAllowed);
    EXPECT_EQ(line.strayWord, "");
}

// A report among console switches asks for the viewer and the print server at once.
TEST(CommandLineConsole, AReportAmongSwitchesIsAStrayWord) {
    EXPECT_EQ(ParseCommandLine({"-E", "report.tyx"}, OnlyHomeExists).strayWord, "report.tyx");
    // "/home" exists, so it is the stray word, while "/PZ" after it is read as an option word.
    EXPECT_EQ(ParseCommandLine({"-P/q", "-V", "/home", "/PZ"}, OnlyHomeExists).strayWord, "/home");
    // With the document first, no stray word is recorded even though a console switch follows.
    EXPECT_EQ(ParseCommandLine({"report.tyx", "-E"}, OnlyHomeExists).strayWord, ""); // the viewer's
}

} // namespace
} // namespace tyx
