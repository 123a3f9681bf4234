#include "fakes/fixed_clock.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "language/report_problem.h"
#include "platform/qpainter_surface.h"
#include "platform/screen_page.h"
#include "render/executed_list.h"
#include "render/render_context.h"
#include "report/report_document.h"
#include "ui/viewer/widget_application.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// Draws page 1 of reports whose data lines are given as bytes, each report decoded as its file asks.
class ReportTextEncodingTest : public testing::Test {
protected:
    void SetUp() override { test::EnsureWidgetApplication(); }

    QImage drawReport(const std::vector<std::string>& dataLines) {
        std::vector<std::string> lines = {"[HEADER]", "{F=arial;S=24}", "[DATA]"};
        for (const std::string& line : dataLines)
            lines.push_back(line + "{\\N}");
        lines.push_back("END_OF_FILE");
        ReportDocument document(clock, folder.path());
        IncludeDelimiters delimiters;
        EXPECT_TRUE(document.load({folder.write("report.tyx", lines)}, delimiters, problems).loaded());
        RenderContext context(problems, shell, clock, executed);
        context.delimiters = document.header().delimiters();
        context.textEncoding = document.textEncoding();
        QPainterSurface surface;
        ResetScreenSurface(surface);
        return DrawScreenPage(document, context, surface, 1).image;
    }

    test::TemporaryFolder folder;
    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    ProblemReporter problems{dialogs};
    ExecutedList executed;
};

TEST_F(ReportTextEncodingTest, AnAccentDrawsAlikeInALatin1AndAUtf8File) {
    EXPECT_EQ(drawReport({"caf\xe9"}), drawReport({"caf\xc3\xa9"}));
}

// C3 A9 alone would read as UTF-8 "é", but the file's other line is Latin-1, so it reads "Ã©" as the
// UTF-8 file with those two characters draws it.
TEST_F(ReportTextEncodingTest, ARunThatIsUtf8ByChanceInALatin1FileReadsAsLatin1) {
    const QImage latin1 = drawReport({"\xc3\xa9", "caf\xe9"});
    EXPECT_EQ(latin1, drawReport({"\xc3\x83\xc2\xa9", "caf\xc3\xa9"}));
    EXPECT_NE(latin1, drawReport({"\xc3\xa9", "caf\xc3\xa9"}));
}

} // namespace
} // namespace tyx
