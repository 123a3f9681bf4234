/*
 * Drives ReportDocument::load through a fixture that writes report files into a temporary folder,
 * loads them, and checks what the document shows afterwards: header values, header lines, records,
 * variables, copy paths, or the LoadFailure it returned. Each test builds files with folder.write
 * or writeBytes and loads them with load or loadLines. includeDelimiters, problems and hooks live
 * in the fixture, so all loads in one test share them, and a later load sees the delimiters an
 * earlier one left. Hooks stand in for input preparation, conversion and progress. ScriptedDialogs
 * records every dialog, so a test can require that none was shown.
 */
#include "common/files.h"
#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "report/report_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace tyx {
namespace {

class ReportLoadingTest : public testing::Test {
protected:
    // Passes the fixture's shared includeDelimiters, problems and hooks on every call, so a hook
    // set earlier, or delimiters changed by one load, still apply to the next load in the same
    // test.
    LoadResult load(const std::string& path, bool openedFromDialog = false) {
        return document.load({path, openedFromDialog}, includeDelimiters, problems, hooks);
    }
    // Every call rewrites report.tyx in the same folder, so consecutive loads in one test replace
    // the previous content under one name.
    LoadResult loadLines(const std::vector<std::string>& lines) {
        return load(folder.write("report.tyx", lines));
    }
    // Record numbers run from 1 to recordCount inclusive; in these tests record 1 is always the
    // blank " " line that starts the data.
    std::vector<std::string> records() {
        std::vector<std::string> texts;
        for (long long number = 1; number <= document.recordCount(); ++number)
            texts.emplace_back(document.record(number));
        return texts;
    }

    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    // Reports through dialogs, which is why dialogs is declared before it.
    ProblemReporter problems{dialogs};
    IncludeDelimiters includeDelimiters;
    LoadHooks hooks;
    // Declared last because members are built in declaration order: document takes clock and the
    // folder path, so both must exist first; its working copies are written into that folder.
    ReportDocument document{clock, folder.path()};
};

// Compares only the failure kind, not any other part of the result.
void ExpectFailure(const LoadResult& result, LoadFailure failure) {
    EXPECT_EQ(result.failure, failure);
}

TEST_F(ReportLoadingTest, MinimalReport) {
    EXPECT_TRUE(
        loadLines({"REPORT_TITLE=Monthly sales", "PAPERSIZE=A4", "$REGION=north", "[HEADER]",
                   "{F=arial;S=12}Sales report{\\N}", "[DATA]", "First line of data{\\N}", "END_OF_FILE"})
            .loaded());
    EXPECT_TRUE(document.isLoaded());
    EXPECT_EQ(document.header().reportTitle, "Monthly sales");
    // The header lines run from the first line after [HEADER] through the [DATA] marker itself.
    EXPECT_EQ(document.headerLines(),
              (std::vector<std::string>{"{F=arial;S=12}Sales report{\\N}", "[DATA]"}));
    // The file's own END_OF_FILE is kept as a record, and one more END_OF_FILE is appended after
    // it.
    EXPECT_EQ(records(),
              (std::vector<std::string>{" ", "First line of data{\\N}", "END_OF_FILE", "END_OF_FILE"}));
    // Variable names are found in any case, and the value north is stored upper-cased as NORTH.
    ASSERT_NE(document.variables().find("$region"), nullptr);
    EXPECT_EQ(*document.variables().find("$REGION"), "NORTH");
    // Right after loading, the page index has page 1 starting at record 1 and entry 2 is still 0.
    EXPECT_EQ(document.pageIndex().entry(1), 1);
    EXPECT_EQ(document.pageIndex().entry(2), 0);
    EXPECT_EQ(document.pageCountText(), "+");
    // deletePath names the user's file, while documentPath names a copy in the same folder whose
    // name starts with 953-, the process id and a dash and ends with .$$1; a second copy with one
    // more $ appended holds the preamble.
    EXPECT_EQ(document.deletePath(), folder.file("report.tyx"));
    const std::string copyName = "953-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(document.documentPath().rfind(folder.file(copyName), 0), 0u) << document.documentPath();
    EXPECT_TRUE(document.documentPath().ends_with(".$$1"));
    EXPECT_TRUE(FileExists(document.documentPath() + "$")); // the preamble copy
    EXPECT_TRUE(dialogs.shown.empty());
}

// An editor may change the user's own file only when the viewer reads that file as it is.
TEST_F(ReportLoadingTest, TheOwnFileIsEditableOnlyWhenNothingMadeACopyOfIt) {
    folder.write("part.txt", {"included line"});
    const std::vector<std::string> kPlain = {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"};
    ASSERT_TRUE(loadLines(kPlain).loaded());
    EXPECT_EQ(document.ownFilePath(), folder.file("report.tyx"));

    // An include line makes the document read an expanded copy, so no own file is reported.
    ASSERT_TRUE(loadLines({"[HEADER]", "[DATA]", "{COPY=part.txt}", "END_OF_FILE"}).loaded());
    EXPECT_EQ(document.ownFilePath(), "");

    // The hook substitutes converted.tyx for the asked file; even with the same plain lines, the
    // own file path is then empty.
    hooks.prepareInput = [this](const std::string&) {
        PreparedInput prepared;
        prepared.path = folder.write("converted.tyx", {"[HEADER]", "[DATA]", "Hello", "END_OF_FILE"});
        return prepared;
    };
    ASSERT_TRUE(loadLines(kPlain).loaded());
    EXPECT_EQ(document.ownFilePath(), "");
}

TEST_F(ReportLoadingTest, RecordsOfTheDataSection) {
    // A missing END_OF_FILE is supplied; a further [DATA] is a record followed by one more blank.
    loadLines({"[HEADER]", "[DATA]", "one", " [data] ", "two"});
    // The further marker counts even though it is in lower case with blanks around it, and its
    // record keeps that text exactly as written.
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "one", " [data] ", " ", "two", "END_OF_FILE"}));
}

TEST_F(ReportLoadingTest, LineEndsOfAnyKindGiveTheSameRecords) {
    // Each pass overwrites ends.tyx. The doubled end between a and b gives one empty record with
    // every kind, so a lone CR ends a line and CR LF is one end, not two; b needs no final line
    // end.
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        const std::string bytes = "LM=5" + end + "[HEADER]" + end + "[DATA]" + end + "a" + end + end + "b";
        EXPECT_TRUE(load(folder.writeBytes("ends.tyx", bytes)).loaded());
        EXPECT_EQ(records(), (std::vector<std::string>{" ", "a", "", "b", "END_OF_FILE"}));
        EXPECT_EQ(document.header().leftMargin, 5);
    }
}

TEST_F(ReportLoadingTest, HeaderKeepsAtMost199Lines) {
    std::vector<std::string> lines{"[HEADER]"};
    for (int i = 1; i <= 250; ++i)
        lines.push_back("head " + std::to_string(i));
    lines.push_back("[DATA]");
    loadLines(lines);
    // Of 250 header lines only the first 199 are kept, and the [DATA] line that otherwise closes
    // the header lines is not among them.
    ASSERT_EQ(document.headerLines().size(), 199u);
    EXPECT_EQ(document.headerLines().back(), "head 199");
}

struct MarkerCase {
    const char* name;
    std::vector<std::string> lines;
    LoadFailure failure;
};

// Lets gtest print a row by its name in failure messages instead of its bytes.
void PrintTo(const MarkerCase& row, std::ostream* out) {
    *out << row.name;
}

class MissingMarkerTest : public ReportLoadingTest, public testing::WithParamInterface<MarkerCase> {};

// After each of these failures the document is not loaded, and documentPath is just ".tyx", naming
// no copy.
TEST_P(MissingMarkerTest, IsToldByWhatIsMissing) {
    ExpectFailure(loadLines(GetParam().lines), GetParam().failure);
    EXPECT_FALSE(document.isLoaded());
    EXPECT_EQ(document.documentPath(), ".tyx");
}

// A marker followed by more text on its line, as in [HEADER] x or [DATA]x, is no marker, so the
// last row finds none at all.
const MarkerCase kMarkerCases[] = {
    {"Neither", {"TITLE=x", "some text"}, LoadFailure::NoMarkers},
    {"NoHeader", {"TITLE=x", "[DATA]", "text"}, LoadFailure::NoHeader},
    {"NoData", {"TITLE=x", "[HEADER]", "text"}, LoadFailure::NoData},
    {"MarkerWithTextIsNoMarker", {"[HEADER] x", "[DATA]x"}, LoadFailure::NoMarkers},
};

// Uses the row name as the test suffix, e.g. Rows/MissingMarkerTest.IsToldByWhatIsMissing/NoData.
INSTANTIATE_TEST_SUITE_P(Rows, MissingMarkerTest, testing::ValuesIn(kMarkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportLoadingTest, BinaryJunkIsNoReport) {
    // 4096 bytes computed from the index, the same on every run, with no marker line in them, so
    // the load ends with NoMarkers rather than a read error.
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    ExpectFailure(load(folder.writeBytes("junk.tyx", junk)), LoadFailure::NoMarkers);
}

TEST_F(ReportLoadingTest, LineLongerThan500CharactersIsRefused) {
    // The limit is 500 characters: a data line of exactly 500 loads and one of 501 fails, and a
    // line starting with # in the preamble is measured too.
    EXPECT_TRUE(loadLines({"[HEADER]", "[DATA]", std::string(500, 'x')}).loaded());
    ExpectFailure(loadLines({"[HEADER]", "[DATA]", std::string(501, 'x')}), LoadFailure::LongLine);
    ExpectFailure(loadLines({"#" + std::string(501, 'x'), "[HEADER]", "[DATA]"}), LoadFailure::LongLine);
}

TEST_F(ReportLoadingTest, FilesThatOpenNoDocument) {
    // A file ending after one marker line is TooShort, as is an empty file; a file whose single
    // line holds both markers is Unreadable rather than NoMarkers.
    ExpectFailure(load(folder.writeBytes("short.tyx", "[HEADER]\r")), LoadFailure::TooShort);
    ExpectFailure(load(folder.writeBytes("empty.tyx", "")), LoadFailure::TooShort);
    ExpectFailure(load(folder.writeBytes("one.tyx", "[HEADER][DATA] one line\r\n")), LoadFailure::Unreadable);
    // A missing file and a directory path are both Unreadable, and an empty name is NothingNamed;
    // none of these shows a dialog or leaves a copy path.
    ExpectFailure(load(folder.file("missing.tyx")), LoadFailure::Unreadable);
    ExpectFailure(load(""), LoadFailure::NothingNamed);
    ExpectFailure(load(folder.path() + "/"), LoadFailure::Unreadable);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(document.documentPath(), ".tyx");
}

TEST_F(ReportLoadingTest, NameWithoutExtensionGetsTyx) {
    folder.write("plain.tyx", {"[HEADER]", "[DATA]", "x"});
    // The name without an extension is tried with .tyx appended, and deletePath then names the
    // file found.
    EXPECT_TRUE(load(folder.file("plain")).loaded());
    EXPECT_EQ(document.deletePath(), folder.file("plain.tyx"));
}

TEST_F(ReportLoadingTest, KeysAfterHeaderHaveNoEffect) {
    // Keys count only in the preamble: SPACING after [HEADER] and TM after [DATA] are ignored, so
    // spacing keeps its default of 200, topMargin stays 0, and the render state's default spacing
    // is 200 too.
    loadLines({"LM=30", "[HEADER]", "SPACING=300", "[DATA]", "TM=40"});
    EXPECT_EQ(document.header().leftMargin, 30);
    EXPECT_EQ(document.header().spacing, 200);
    EXPECT_EQ(document.header().topMargin, 0);
    EXPECT_EQ(document.header().startingRenderState().defaultSpacing, 200);
}

TEST_F(ReportLoadingTest, KeysBelowLine100HaveNoEffect) {
    std::vector<std::string> lines(99, "# filler");
    lines.insert(lines.end(), {"LM=30", "TM=40", "[HEADER]", "[DATA]"});
    loadLines(lines);
    EXPECT_EQ(document.header().leftMargin, 30); // line 100
    EXPECT_EQ(document.header().topMargin, 0);   // line 101
}

TEST_F(ReportLoadingTest, VariableValueEndsAtTheSecondEquals) {
    // The text after the second = is dropped from the variable, although ReadPreamble keeps it in
    // the entry's value for a line such as $X=1=2.
    loadLines({"$Total=12=5", "[HEADER]", "[DATA]"});
    ASSERT_NE(document.variables().find("$TOTAL"), nullptr);
    EXPECT_EQ(*document.variables().find("$TOTAL"), "12");
}

TEST_F(ReportLoadingTest, SpacingBecomesTheRenderingDefault) {
    // SPACING=240 sets both the current and the default spacing of the starting render state;
    // alignment starts at L.
    loadLines({"SPACING=240", "[HEADER]", "[DATA]"});
    const RenderState state = document.header().startingRenderState();
    EXPECT_EQ(state.spacing, 240);
    EXPECT_EQ(state.defaultSpacing, 240);
    EXPECT_EQ(state.alignment, 'L');
}

TEST_F(ReportLoadingTest, IncludeLinesAreReplacedByTheFileTheyName) {
    const std::string part = folder.writeBytes("part.txt", "included 1\nincluded 2");
    // The include line may have blanks around it and a lower-case key; it is replaced by the named
    // file's lines, split at LF, and the last of these needs no line end.
    loadLines({"[HEADER]", "[DATA]", "before", "  {copy=" + part + "}  ", "after"});
    EXPECT_EQ(records(),
              (std::vector<std::string>{" ", "before", "included 1", "included 2", "after", "END_OF_FILE"}));
}

TEST_F(ReportLoadingTest, IncludedMarkersCount) {
    const std::string part = folder.write("part.txt", {"[HEADER]", "[DATA]"});
    // The report itself holds neither marker, yet it loads because the included file supplies
    // both.
    EXPECT_TRUE(loadLines({"TITLE=x", "{COPY=" + part + "}", "data"}).loaded());
}

TEST_F(ReportLoadingTest, UnreadableIncludeBecomesAMessageLine) {
    // Sets entry 147 of the process language; an include that cannot be read becomes one record
    // made of {100}, that text and {\N}.
    ProcessLanguage().set(147, "*** cannot read ***");
    loadLines({"[HEADER]", "[DATA]", "{COPY=" + folder.file("gone.txt") + "}"});
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "{100}*** cannot read ***{\\N}", "END_OF_FILE"}));
}

TEST_F(ReportLoadingTest, IncludesUseTheDelimitersOfThePreviousReport) {
    const std::string part = folder.write("part.txt", {"from part"});
    // First load: OPEN and CLOSE name [ and ], but includes are expanded with the delimiters held
    // before this load, { and }, so only the {COPY} line is replaced.
    loadLines({"OPEN=[", "CLOSE=]", "[HEADER]", "[DATA]", "{COPY=" + part + "}", "[COPY=" + part + "]"});
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "from part", "[COPY=" + part + "]", "END_OF_FILE"}));
    // After the load, the shared delimiters hold this report's [ and ] for the next load.
    EXPECT_EQ(includeDelimiters.open, "[");
    EXPECT_EQ(includeDelimiters.close, "]");

    ProcessLanguage().set(147, "unreadable");
    // Second load: [ and ] now expand includes, the {COPY} line stays as text, and the
    // unreadable-include message is built with [ and ] as well.
    loadLines({"[HEADER]", "[DATA]", "{COPY=" + part + "}", "[COPY=" + part + "]", "[COPY=/nowhere/x]"});
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "{COPY=" + part + "}", "from part",
                                                   "[100]unreadable[\\N]", "END_OF_FILE"}));
    // This report sets no OPEN or CLOSE, so its own delimiters are { and }, and the shared ones
    // return to { for the load after it.
    EXPECT_EQ(document.header().delimiters().open, '{');
    EXPECT_EQ(includeDelimiters.open, "{");
}

TEST_F(ReportLoadingTest, DeleteAfterDeletesTheInputUnlessOpenedFromTheDialog) {
    const std::vector<std::string> lines{"DELETE_AFTER=y", "[HEADER]", "[DATA]", "x"};
    // DELETE_AFTER=y removes the user's file only when openedFromDialog is false; the records
    // still come from the copy made before the delete.
    EXPECT_TRUE(load(folder.write("kept.tyx", lines), true).loaded());
    EXPECT_TRUE(FileExists(folder.file("kept.tyx")));
    EXPECT_TRUE(load(folder.write("gone.tyx", lines)).loaded());
    EXPECT_FALSE(FileExists(folder.file("gone.tyx")));
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "x", "END_OF_FILE"})); // read from the copy
}

TEST_F(ReportLoadingTest, PreparedInputIsReadAndDeleted) {
    const std::string prepared =
        folder.write("prepared.tyx", {"DELETE_AFTER=Y", "[HEADER]", "[DATA]", "converted"});
    std::string asked;
    // The hook receives the asked path and returns another file. That file becomes deletePath and
    // is removed by its own DELETE_AFTER=Y, while listing.txt is never written.
    hooks.prepareInput = [&](const std::string& path) {
        asked = path;
        return PreparedInput{prepared, {}, nullptr};
    };
    EXPECT_TRUE(load(folder.file("listing.txt")).loaded());
    EXPECT_EQ(asked, folder.file("listing.txt"));
    EXPECT_EQ(document.deletePath(), prepared);
    EXPECT_FALSE(FileExists(prepared));
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "converted", "END_OF_FILE"}));
}

TEST_F(ReportLoadingTest, PreparationFailureIsHandedBack) {
    hooks.prepareInput = [](const std::string&) {
        return PreparedInput{"", {LoadFailure::ListingUnreadable}, nullptr};
    };
    // A failure set by prepareInput is returned unchanged as the load's failure.
    ExpectFailure(load(folder.file("listing.txt")), LoadFailure::ListingUnreadable);
}

TEST_F(ReportLoadingTest, ConversionRewritesTheCopyBeforeItIsRead) {
    std::vector<std::pair<std::string, std::string>> calls;
    // Rewrites the copy in place; the header and records are then read from the rewritten bytes,
    // so SPACING becomes 300.
    hooks.applyConversion = [&](const std::string& path, const std::string& table) {
        calls.emplace_back(path, table);
        WriteFileBytes(path, "SPACING=300\r\n[HEADER]\r\n[DATA]\r\nconverted line\r\n");
    };
    loadLines({"CONVERSION= latin1 ", "[HEADER]", "[DATA]", "original line"});
    // The hook runs once, on the document's copy rather than the user's file, and the table name
    // arrives trimmed and upper-cased: " latin1 " becomes LATIN1.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, document.documentPath());
    EXPECT_EQ(calls[0].second, "LATIN1");
    EXPECT_EQ(document.header().spacing, 300);
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "converted line", "END_OF_FILE"}));
}

TEST_F(ReportLoadingTest, ConversionLineOnlyCountsInThePreambleAndUntrimmed) {
    int calls = 0;
    hooks.applyConversion = [&](const std::string&, const std::string&) { ++calls; };
    // A leading blank makes a different key, and CONVERSION is not looked for after [HEADER], so
    // the hook never runs and the data line stays an ordinary record.
    loadLines({" CONVERSION=x", "[HEADER]", "CONVERSION=y", "[DATA]", "CONVERSION=z"});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(records(), (std::vector<std::string>{" ", "CONVERSION=z", "END_OF_FILE"}));
}

// One byte that is not UTF-8 anywhere in the file, even after the markers, makes the whole report
// read as the 8-bit code page.
TEST_F(ReportLoadingTest, TheWholeFileDecidesItsTextEncoding) {
    struct Case {
        std::vector<std::string> lines;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {{"[HEADER]", "[DATA]", "plain", "END_OF_FILE"}, TextEncoding::Utf8},
        {{"[HEADER]", "[DATA]", "caf\xc3\xa9", "END_OF_FILE"}, TextEncoding::Utf8},
        {{"[HEADER]", "[DATA]", "caf\xe9", "END_OF_FILE"}, TextEncoding::Windows1252},
        {{"[HEADER]", "[DATA]", "caf\xc3\xa9", "END_OF_FILE", "tail \xe9"}, TextEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadLines(c.lines).loaded());
        // The data line, at index 2, labels a failing case.
        EXPECT_EQ(document.textEncoding(), c.encoding) << c.lines[2];
    }
}

TEST_F(ReportLoadingTest, AConvertedCopyDecidesItsTextEncodingAgain) {
    // Rewrites the copy with a byte that is not UTF-8; the encoding follows the rewritten bytes,
    // not the plain original.
    hooks.applyConversion = [](const std::string& path, const std::string&) {
        WriteFileBytes(path, "[HEADER]\r\n[DATA]\r\ncaf\xe9\r\n");
    };
    ASSERT_TRUE(loadLines({"CONVERSION=x", "[HEADER]", "[DATA]", "plain"}).loaded());
    EXPECT_EQ(document.textEncoding(), TextEncoding::Windows1252);
}

TEST_F(ReportLoadingTest, ProgressEndsAtTheWholeFile) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    hooks.progress = [&](std::uint64_t done, std::uint64_t total) { reports.emplace_back(done, total); };
    const std::string path = folder.write("report.tyx", {"[HEADER]", "[DATA]", "x"});
    load(path);
    ASSERT_FALSE(reports.empty());
    // 21 is the file's size: [HEADER], [DATA] and x have 8, 6 and 1 characters, each followed by
    // CR LF, so the last report has done equal to total.
    EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{21}, std::uint64_t{21}));
}

TEST_F(ReportLoadingTest, TwoDocumentsOpenedInTheSameSecondUseTheirOwnCopies) {
    const std::string path = folder.write("report.tyx", {"[HEADER]", "[DATA]", "x"});
    // Shares the fixed clock, so both documents open at the same time; their copies still get
    // different names, and each reads its own record 2. other is loaded without hooks.
    ReportDocument other{clock, folder.path()};
    load(path);
    other.load({path, false}, includeDelimiters, problems);
    EXPECT_NE(document.documentPath(), other.documentPath());
    EXPECT_EQ(std::string(other.record(2)), "x");
    EXPECT_EQ(std::string(document.record(2)), "x");
}

} // namespace
} // namespace tyx
