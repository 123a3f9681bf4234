#include "fakes/fixed_clock.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "report/listing_conversion.h"
#include "report/report_document.h"

#include <gtest/gtest.h>
#include <string>

namespace tyx {
namespace {

// A converted listing opened as a report: its pages as the screen, the printer and the console walk them.
class ListingPagesTest : public testing::Test {
protected:
    // Opens the report converted from lines "1".."count" of an A4 portrait listing, with a form feed line
    // after every formFeedEvery lines (0: none).
    void open(int count, int formFeedEvery, const std::string& fontSize, const std::string& margin = "") {
        std::string listing;
        for (int i = 1; i <= count; ++i) {
            listing += std::to_string(i) + "\n";
            if (formFeedEvery > 0 && i % formFeedEvery == 0 && i < count)
                listing += "\f\n";
        }
        const ListingSettings settings{"",       "",    "PORTRAIT", "16840", "11907", "Liberation Mono",
                                       fontSize, margin};
        const std::string report = folder.file("listing.tyx");
        ASSERT_TRUE(ConvertListing(folder.writeBytes("listing.txt", listing), report, settings, dialogs));
        ASSERT_TRUE(document.load({report}, delimiters, problems).loaded());
    }
    // The number of listing lines on each page (a form feed's own record is not counted).
    std::vector<long long> linesPerPage(int formFeedEvery) {
        RenderState state = document.header().startingRenderState();
        const int pages = document.locateLastPage(state);
        std::vector<long long> lines;
        for (int page = 1; page <= pages; ++page) {
            const long long end = page < pages ? document.pageIndex().entry(page + 1)
                                               : document.recordCount() - 1; // before END_OF_FILE
            const long long records = end - document.pageIndex().entry(page);
            lines.push_back(formFeedEvery > 0 && page < pages ? records - 1 : records);
        }
        return lines;
    }

    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    ProblemReporter problems{dialogs};
    IncludeDelimiters delimiters;
    ReportDocument document{clock, folder.path()};
};

TEST_F(ListingPagesTest, SixtyLinesBetweenFormFeedsMakeOnePageEach) {
    for (const char* fontSize : {"10", "8"}) {
        SCOPED_TRACE(fontSize);
        open(180, 60, fontSize);
        EXPECT_EQ(linesPerPage(60), (std::vector<long long>{60, 60, 60}));
    }
}

struct FullPageCase {
    const char* name;
    const char* fontSize;
    const char* margin; // *_MARGIN
    long long lines;    // on a page without form feeds
};

void PrintTo(const FullPageCase& row, std::ostream* out) {
    *out << row.name;
}

class ListingFullPageTest : public ListingPagesTest, public testing::WithParamInterface<FullPageCase> {};

// Without a margin a page holds 65 lines at 10 points, as listings have always had; with one, the last
// line ends above a bottom margin as wide as the top one: at 10 points the 63rd line ends at
// 360 + 64 * 250 = 16360 twips, below which 480 twips of the 16840 are left.
TEST_P(ListingFullPageTest, LastLineEndsAboveTheBottomMargin) {
    open(200, 0, GetParam().fontSize, GetParam().margin);
    const std::vector<long long> lines = linesPerPage(0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], GetParam().lines);
    const double spacing = 25 * std::stod(GetParam().fontSize);
    const double margin = *GetParam().margin ? std::stod(GetParam().margin) : 0;
    EXPECT_EQ(document.header().topMargin, margin);
    EXPECT_LE(margin + (GetParam().lines + 1) * spacing, 16840 - margin);
}

INSTANTIATE_TEST_SUITE_P(Fonts, ListingFullPageTest,
                         testing::Values(FullPageCase{"TenPoints", "10", "", 65},
                                         FullPageCase{"EightPoints", "8", "", 82},
                                         FullPageCase{"TenPointsInAMargin", "10", "360", 63},
                                         FullPageCase{"EightPointsInAMargin", "8", "360", 79}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tyx
