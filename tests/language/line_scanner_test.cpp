#include "language/command_group.h"
#include "language/line_scanner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tyx {
namespace {

// Runs and groups of lines scanned one after the other, as T[run] and G[group], then what is left open.
std::string Scanned(const std::vector<std::string>& lines, Delimiters delimiters = {}) {
    RenderState state;
    std::string parts;
    for (const std::string& line : lines)
        ScanLineParts(
            line, delimiters, state, [&](std::string_view run) { parts += "T[" + std::string(run) + "]"; },
            [&](std::string_view group) { parts += "G[" + std::string(group) + "]"; });
    return parts + " open[" + state.pendingGroup + "]";
}

TEST(LineScanner, CutsLinesIntoRunsAndGroupsAsTheRendererReadsThem) {
    const struct {
        std::vector<std::string> lines;
        Delimiters delimiters;
        const char* parts;
    } cases[] = {
        {{"{B=Y}bold{B=N} rest"}, {}, "T[]G[{B=Y}]T[bold]G[{B=N}]T[ rest] open[]"},
        // A close delimiter outside a group is text and closes a group of its own.
        {{"a}b{c}d"}, {}, "G[}]T[a}b]G[{c}]T[d] open[]"},
        // A group open at the end of a line is closed by the next close, the text before it being text.
        {{"text {open", "more} after"}, {}, "T[text ]G[{open }]T[more} after] open[]"},
        {{"text {open"}, {}, "T[text ] open[{open ]"},
        {{"[DATA]", " end_of_file "}, {}, " open[]"},
        // One character for both delimiters opens and closes an empty group at once.
        {{"a|b"}, {'|', '|'}, "T[a]G[||]T[b] open[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scanned(c.lines, c.delimiters), c.parts) << c.lines[0];
}

TEST(LineScanner, SplitsAGroupIntoItsCommands) {
    EXPECT_EQ(SplitCommandGroup("  { B=Y ; S=12; \\N }  ", {}),
              (std::vector<std::string>{"B=Y", "S=12", " \\N "}));
    std::string many = "{";
    for (int command = 0; command < 25; ++command)
        many += "X;";
    EXPECT_EQ(SplitCommandGroup(many + "}", {}).size(), kMaxCommandsPerGroup);
}

} // namespace
} // namespace tyx
