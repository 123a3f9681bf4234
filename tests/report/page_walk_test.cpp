/*
 * Tests how ReportDocument divides a report into pages and walks them. renderPage sends each
 * record of one page to a PageDriver. locatePage and locateLastPage measure pages forward, filling
 * the page index and the page count text. measurePage counts find matches. RecordingDriver
 * forwards to a MeasuringDriver so that the position moves as it would during drawing, and it
 * keeps the pages begun and the lines of the last one. The fixture's state and find are shared
 * between the driver and the locate and measure calls.
 */
#include "common/files.h"
#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "report/find_state.h"
#include "report/measuring_driver.h"
#include "report/report_document.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

// Records what a page walk drives, and moves the position as drawing would.
class RecordingDriver : public PageDriver {
public:
    // Measuring goes through MeasuringDriver, which works on the state and find passed in and uses
    // the header's delimiters.
    RecordingDriver(const ReportDocument& document, RenderState& state, FindState& find)
        : m_measuring(state, document.header().delimiters(), find) {}

    // Clearing here keeps only the latest page's lines, which the tests compare against.
    void beginPage(int page) override {
        pages.push_back(page);
        lines.clear();
        startPosition = -1;
        m_measuring.beginPage(page);
    }
    // The start position is taken before the measuring driver moves the state for the page's first
    // line.
    void driveLine(const std::string& line) override {
        if (lines.empty())
            startPosition = state().linePosition;
        lines.push_back(line);
        m_measuring.driveLine(line);
    }
    // The walk reads the position through this, so it sees what measuring has moved.
    RenderState& state() override { return m_measuring.state(); }

    std::vector<int> pages;
    Lines lines; // of the last page
    double startPosition = -1;

private:
    MeasuringDriver m_measuring;
};

class PageWalkTest : public testing::Test {
protected:
    // After loading, the shared state is reset to the header's starting state so that later locate
    // calls begin from the top.
    void open(const Lines& lines) {
        const LoadResult result = document.load({folder.write("report.tyx", lines)}, delimiters, problems);
        ASSERT_TRUE(result.loaded());
        state = document.header().startingRenderState();
    }
    // A report of count data lines "L1{\N}"..., each 200 twips down, six to a page of MAXY 1000.
    void openLines(int count) {
        // COMMON=C makes "C" appear after the [DATA] marker on every page.
        Lines lines{"MAXY=1000", "COMMON=C", "[HEADER]", "Title", "[DATA]"};
        for (int i = 1; i <= count; ++i)
            lines.push_back("L" + std::to_string(i) + "{\\N}");
        open(lines);
    }
    // The lines every page of openLines begins with: the header body, the [DATA] marker and the
    // COMMON text.
    static Lines withHeader(const Lines& data) {
        Lines lines{"Title", "[DATA]", "C"};
        lines.insert(lines.end(), data.begin(), data.end());
        return lines;
    }
    static Lines dataLines(int first, int last) {
        Lines lines;
        for (int i = first; i <= last; ++i)
            lines.push_back("L" + std::to_string(i) + "{\\N}");
        return lines;
    }

    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    ProblemReporter problems{dialogs};
    IncludeDelimiters delimiters;
    ReportDocument document{clock, folder.path()};
    RenderState state;
    FindState find;
    RecordingDriver driver{document, state, find};
};

// Each data line moves 200 twips, so L5 reaches exactly 1000 and L6 passes it. The page still
// includes L6, and L7 opens page 2. The count text stays "+" until a walk reaches END_OF_FILE, and
// then it becomes the number.
TEST_F(PageWalkTest, LineCrossingMaxYIsDrawnInFullAndEndsThePage) {
    openLines(14);
    RecordingDriver pageDriver(document, state, find);
    PageWalk walk = document.renderPage(1, pageDriver);
    EXPECT_TRUE(walk.walked);
    EXPECT_FALSE(walk.reachedEnd);
    EXPECT_EQ(pageDriver.lines, withHeader(dataLines(1, 6))); // L5 reaches 1000, L6 passes it
    EXPECT_EQ(document.pageIndex().entry(2), 7);
    EXPECT_EQ(document.pageCountText(), "+");

    document.renderPage(2, pageDriver);
    EXPECT_EQ(pageDriver.lines, withHeader(dataLines(7, 12))); // the header is replayed on every page
    Lines last = dataLines(13, 14);
    last.push_back("END_OF_FILE");
    walk = document.renderPage(3, pageDriver);
    EXPECT_TRUE(walk.reachedEnd);
    EXPECT_EQ(walk.lastRecord, 16);
    EXPECT_EQ(pageDriver.lines, withHeader(last));
    EXPECT_EQ(document.pageCountText(), "3");
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_EQ(pageDriver.pages, (std::vector<int>{1, 2, 3}));
}

// Only a page whose start is already in the index can be walked. Page 2 has no start until page 1
// has been walked, and page 0 never has one; in neither case is beginPage called.
TEST_F(PageWalkTest, PageNotLocatedIsNotWalked) {
    openLines(14);
    EXPECT_FALSE(document.renderPage(2, driver).walked);
    EXPECT_FALSE(document.renderPage(0, driver).walked);
    EXPECT_TRUE(driver.pages.empty());
}

// When page 1 already reaches END_OF_FILE, the count is known after one walk and no start is
// recorded for page 2.
TEST_F(PageWalkTest, FirstPageEndingOnEndOfFileGivesTheCountAtOnce) {
    openLines(3);
    EXPECT_TRUE(document.renderPage(1, driver).reachedEnd);
    EXPECT_EQ(document.pageCountText(), "1");
    EXPECT_EQ(document.pageIndex().entry(2), 0);
}

// An empty header and an empty COMMON give the lines "[DATA]" and "". The line holding the new
// page command stays on the page it ends.
TEST_F(PageWalkTest, NewPageCommandEndsThePageAfterItsLine) {
    open({"[HEADER]", "[DATA]", "A", "{\\NP}", "B"});
    document.renderPage(1, driver);
    EXPECT_EQ(driver.lines, (Lines{"[DATA]", "", "A", "{\\NP}"}));
    document.renderPage(2, driver);
    EXPECT_EQ(driver.lines, (Lines{"[DATA]", "", "B", "END_OF_FILE"}));
    EXPECT_EQ(document.pageCountText(), "2");
}

// Records are trimmed before they are driven. Only the exact upper-case END_OF_FILE ends the
// report, and the records after it are never shown.
TEST_F(PageWalkTest, RecordsAreTrimmedAndNothingAfterEndOfFileIsShown) {
    open({"[HEADER]", "[DATA]", "   padded   ", "end_of_file", "END_OF_FILE", "never"});
    EXPECT_TRUE(document.renderPage(1, driver).reachedEnd);
    EXPECT_EQ(driver.lines, (Lines{"[DATA]", "", "padded", "end_of_file", "END_OF_FILE"}));
}

// The conversion hook overwrites the file after it is loaded. Without a [DATA] marker the header
// line and the empty COMMON line form a single final page.
TEST_F(PageWalkTest, ConversionThatTakesTheDataMarkerAwayLeavesOneEmptyPage) {
    LoadHooks hooks;
    hooks.applyConversion = [](const std::string& path, const std::string&) {
        WriteFileBytes(path, "[HEADER]\r\nno data marker\r\n");
    };
    const std::string path = folder.write("report.tyx", {"CONVERSION=X", "[HEADER]", "[DATA]", "x"});
    ASSERT_TRUE(document.load({path}, delimiters, problems, hooks).loaded());
    EXPECT_TRUE(document.renderPage(1, driver).reachedEnd);
    EXPECT_EQ(driver.lines, (Lines{"no data marker", ""}));
    EXPECT_EQ(document.pageCountText(), "1");
}

// Passing 360 as the vertical origin makes the first line start at 360. Because the limit moves by
// the same amount, the page still holds L1 to L6.
TEST_F(PageWalkTest, VerticalOriginShiftsStartAndLimitAlike) {
    openLines(14);
    document.renderPage(1, driver, 360);
    EXPECT_EQ(driver.startPosition, 360);
    EXPECT_EQ(driver.lines, withHeader(dataLines(1, 6)));
}

// Pages are measured from the highest one already known up to the one before the target, and the
// callback is told each measured page. A target past the end returns the last page and fixes the
// count, after which locateLastPage has nothing left to measure.
TEST_F(PageWalkTest, LocatePageMeasuresFromTheLastKnownPage) {
    openLines(14);
    std::vector<int> measured;
    const auto note = [&](int page) { measured.push_back(page); };
    EXPECT_EQ(document.locatePage(2, state, note), 2);
    EXPECT_EQ(measured, (std::vector<int>{1}));
    EXPECT_EQ(document.locatePage(3, state, note), 3);
    EXPECT_EQ(measured, (std::vector<int>{1, 2}));
    EXPECT_EQ(document.pageIndex().entry(3), 13);
    EXPECT_EQ(document.pageCountText(), "+");
    EXPECT_EQ(document.locatePage(50, state, note), 3);
    EXPECT_EQ(measured, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(document.pageCountText(), "3");
    EXPECT_EQ(document.locateLastPage(state, note), 3);
    EXPECT_EQ(measured.size(), 3u); // the count was known: nothing more measured
}

// Matches accumulate in the same FindState across calls. When case is ignored, "l1" matches L1 on
// page 1 and L10 to L12 on page 2. When case is matched, it finds nothing in L13 or L14.
TEST_F(PageWalkTest, MeasuringCountsFindMatches) {
    openLines(14);
    find.text = "l1";
    document.measurePage(1, state, find);
    EXPECT_EQ(find.matchCount, 1); // L1 (L10 to L14 are on later pages)
    document.measurePage(2, state, find);
    EXPECT_EQ(find.matchCount, 4); // L10, L11, L12
    find.matchCase = true;
    document.measurePage(3, state, find);
    EXPECT_EQ(find.matchCount, 4);
}

// Each line ends its page, so the page index fills at kMaxPages. The pages beyond the limit are
// all walked as part of the last indexed page. Locating past the limit stops at that page with the
// count still unknown, and only locateLastPage reaches END_OF_FILE and fixes the count.
TEST_F(PageWalkTest, MoreThan20000PagesLeaveTheRestOnTheLastPage) {
    {
        // The inner scope closes the stream so that the whole file is written before it is loaded.
        std::ofstream out(folder.file("long.tyx"), std::ios::binary);
        out << "[HEADER]\n[DATA]\n";
        for (int i = 1; i <= PageIndex::kMaxPages + 3; ++i)
            out << "P" << i << "{\\NP}\n";
    }
    ASSERT_TRUE(document.load({folder.file("long.tyx")}, delimiters, problems).loaded());
    EXPECT_EQ(document.locatePage(PageIndex::kMaxPages + 1, state), PageIndex::kMaxPages);
    EXPECT_EQ(document.pageCountText(), "+");
    EXPECT_EQ(document.locateLastPage(state), PageIndex::kMaxPages);
    EXPECT_EQ(document.pageCountText(), "20000");
    document.renderPage(PageIndex::kMaxPages, driver);
    EXPECT_EQ(driver.lines, (Lines{"[DATA]", "", "P20000{\\NP}", "P20001{\\NP}", "P20002{\\NP}",
                                   "P20003{\\NP}", "END_OF_FILE"}));
}

} // namespace
} // namespace tyx
