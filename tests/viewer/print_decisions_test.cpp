/*
 * Checks the helpers that decide whether to ask before printing at once, build the question and
 * sent-status texts, and pick the printer preselected in the dialog.
 */
#include "common/language.h"
#include "viewer/print_decisions.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

class PrintDecisionsTest : public testing::Test {
protected:
    void SetUp() override {
        // Each message number reads as "<n>", so every expected text shows which message sits
        // where.
        for (int n : {122, 422, 423, 424, 425, 426, 427})
            ProcessLanguage().set(n, "<" + std::to_string(n) + ">");
    }
};

TEST_F(PrintDecisionsTest, PrintAtOnceAsksAboveFiftyCountedPagesAndSaysWhereItPrints) {
    const struct {
        const char* printer;
        int pages;
        bool asks;
        const char* text;
    } cases[] = {
        {"Office", 0, false, "<423> Office"},
        {"Office", 1, false, "<122> 1 <422> Office"},
        {"Office", 50, false, "<122> 50 <422> Office"},
        {"Office", 51, true, "<122> 51 <422> Office"},
        {"Office", 953, true, "<122> 953 <422> Office"},
        {"", 953, true, "<427>"},
    };
    // Zero pages drop the count and use message 423, an empty printer name gives message 427
    // alone, and asking starts at 51 pages.
    for (const auto& c : cases) {
        EXPECT_EQ(AskBeforePrintingAtOnce(c.pages), c.asks) << c.pages;
        EXPECT_EQ(PrintAtOnceText(c.printer, c.pages), c.text) << c.printer << " " << c.pages;
    }
}

TEST_F(PrintDecisionsTest, SentStatusNamesTheJobWhenTheSpoolerGaveOne) {
    EXPECT_EQ(SentStatusText(953, "Office", 42), "<424> 953 <425> Office (<426> 42)");
    // A job id of 0 leaves the job part out.
    EXPECT_EQ(SentStatusText(3, "/tmp/june.pdf", 0), "<424> 3 <425> /tmp/june.pdf");
}

TEST(PreselectedPrinter, TheViewersPrinterWhenInstalledElseTheFirstElseThePdfFile) {
    const std::vector<std::string> installed{"Office", "Label writer"};
    EXPECT_EQ(PreselectedPrinter("Label writer", installed), "Label writer");
    EXPECT_EQ(PreselectedPrinter("", installed), "Office");
    EXPECT_EQ(PreselectedPrinter("Gone", installed), "Office");
    // With nothing installed the result is empty.
    EXPECT_EQ(PreselectedPrinter("", {}), "");
}

} // namespace
} // namespace tyx
