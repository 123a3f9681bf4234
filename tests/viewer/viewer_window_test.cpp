/*
 * Drives a real ViewerWindow on example reports kept with the sources, using toolbar actions named
 * by strings. The loaded language file supplies the texts, so expected strings are built from
 * Message(n). SetUp points the temp folder at a fresh directory, opens demo.tyx and requires it to
 * be shown. Each test then replaces the file chooser to answer the next dialog. A local recording
 * mailer captures what would be composed and returns a result the test can set.
 */
#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/mailer.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "report/packed_report.h"
#include "startup/temp_directory.h"
#include "viewer/viewer_window.h"
#include "viewer/widget_application.h"

#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

namespace tyx {
namespace {

std::string Example(const std::string& name) {
    return std::string(TYX_SOURCE_DIR) + "/examples/" + name;
}

class RecordingMailer : public Mailer {
public:
    // Keeps the latest subject, body and attachment, and returns result, which is Composed unless
    // a test changes it.
    MailResult compose(const std::string& s, const std::string& b, const std::string& a) override {
        subject = s;
        body = b;
        attachment = a;
        return result;
    }
    std::string subject, body, attachment;
    MailResult result = MailResult::Composed;
};

class ViewerWindowTest : public testing::Test {
protected:
    // Runs once for the suite: the widget application must exist before any window is built.
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount);
    }
    void SetUp() override {
        // The temp folder is set and created before the window exists, and the mail test expects
        // the packed report there.
        SetTempDirectory(temp.path());
        EnsureTempDirectories(temp.path());
        startup.commandLine.documentPath = Example("demo.tyx");
        startup.commandLine.displayName = Example("demo.tyx");
        window = std::make_unique<ViewerWindow>(startup, dialogs, shell, clock);
        window->setMailer(mailer);
        ASSERT_EQ(window->openInitialReport(), OpenOutcome::Shown);
    }
    // The next file dialog answers name with filter.
    void answerFileDialog(const std::string& name, int filter = 1) {
        // The chooser ignores which choice is asked and returns name; when an index pointer is
        // passed it receives filter, which selects the save type.
        window->setFileChooser([name, filter](ViewerWindow::FileChoice, int* index) {
            if (index)
                *index = filter;
            return QString::fromStdString(name);
        });
    }
    std::string status() const { return window->statusPanelText().toStdString(); }

    test::TemporaryFolder temp;
    test::TemporaryFolder out;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    SystemClock clock;
    RecordingMailer mailer;
    StartupState startup;
    std::unique_ptr<ViewerWindow> window;
};

TEST_F(ViewerWindowTest, PagesAndZoomsThroughTheToolbar) {
    EXPECT_EQ(window->windowTitle().toStdString(), "Demo - Quarterly sales by product");
    window->runToolbarAction("for01");
    EXPECT_EQ(status(), Message(151) + " 2 " + Message(152) + " +");
    window->runToolbarAction("for02");
    EXPECT_EQ(status(), Message(151) + " 3 " + Message(152) + " 3");
    EXPECT_TRUE(window->toolbarAction("for01")->isEnabled());
    for (int i = 0; i < 5; ++i)
        window->runToolbarAction("acerca");
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 3.0);
    EXPECT_EQ(window->pageView()->page().width(), 2382); // A4 width at 300 %
    EXPECT_EQ(status(), Message(151) + " 3 " + Message(152) + " 3");
}

// The first exported line holds five semicolon-separated fields, and the file has 96 newlines in
// all.
TEST_F(ViewerWindowTest, ExportsTheMarkedLines) {
    const std::string target = out.file("items.txt");
    answerFileDialog(target);
    window->runToolbarAction("exportar");
    const auto text = ReadFileBytes(target);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, text->find("\r\n")), "01001;Bird feeder;39;66.18;2581.02");
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 96);
}

// Filters 1 to 4 write a plain copy, a packed report, a 794-pixel-wide picture and a PDF; writing
// the PDF leaves page 1 current.
TEST_F(ViewerWindowTest, SavesACopyAPackedReportAndThePagePicture) {
    answerFileDialog(out.file("copy.tyx"), 1);
    window->runToolbarAction("salvar");
    EXPECT_NE(ReadFileBytes(out.file("copy.tyx")).value_or("").find("[HEADER]"), std::string::npos);

    answerFileDialog(out.file("packed.tyx"), 2);
    window->runToolbarAction("salvar");
    EXPECT_TRUE(IsPackedReport(out.file("packed.tyx")));

    answerFileDialog(out.file("page.png"), 3);
    window->runToolbarAction("salvar");
    EXPECT_EQ(QImage(QString::fromStdString(out.file("page.png"))).width(), 794);

    answerFileDialog(out.file("demo.pdf"), 4);
    window->runToolbarAction("salvar");
    EXPECT_EQ(ReadFileBytes(out.file("demo.pdf")).value_or("").substr(0, 5), "%PDF-");
    EXPECT_EQ(window->controller().document().currentPage(), 1);

    // Saving over an existing file asks first; No keeps it.
    WriteFileBytes(out.file("keep.tyx"), "mine");
    answerFileDialog(out.file("keep.tyx"), 1);
    window->runToolbarAction("salvar");
    EXPECT_EQ(ReadFileBytes(out.file("keep.tyx")), "mine");
    EXPECT_TRUE(dialogs.shown.back().question);
}

// A listing takes its path as the title and shows "+" as its page count. A missing file shows
// Message(41). A packed copy of the demo reopens with the demo title and a page count of 3.
TEST_F(ViewerWindowTest, OpensAListingAndReopensThePackedReport) {
    answerFileDialog(Example("listing.txt"));
    window->runToolbarAction("abrir");
    EXPECT_EQ(window->windowTitle().toStdString(), Example("listing.txt"));

    EXPECT_EQ(window->controller().document().PageCountText(), "+");

    answerFileDialog(out.file("missing.tyx"));
    window->runToolbarAction("abrir");
    EXPECT_EQ(dialogs.shown.back().text, Message(41));

    answerFileDialog(Example("demo.tyx"));
    window->runToolbarAction("abrir");
    answerFileDialog(out.file("demo-packed.tyx"), 2);
    window->runToolbarAction("salvar");
    answerFileDialog(out.file("demo-packed.tyx"));
    window->runToolbarAction("abrir");
    EXPECT_EQ(window->windowTitle().toStdString(), "Demo - Quarterly sales by product");
    window->runToolbarAction("for02");
    EXPECT_EQ(window->controller().document().PageCountText(), "3");
}

// The subject is the report title, and the attachment is a packed report in the temp folder. A
// sign-on failure shows Message(317).
TEST_F(ViewerWindowTest, SendsThePackedReportToTheMailComposer) {
    window->runToolbarAction("sendbymail");
    EXPECT_EQ(mailer.subject, "Demo - Quarterly sales by product");
    EXPECT_EQ(mailer.body, "\r\n\r\n\r\n" + Message(268));
    EXPECT_EQ(mailer.attachment, JoinPath(temp.path(), "demo.tyx"));
    EXPECT_TRUE(IsPackedReport(mailer.attachment));

    mailer.result = MailResult::SignOnFailed;
    window->runToolbarAction("sendbymail");
    EXPECT_EQ(dialogs.shown.back().text, Message(317));
}

} // namespace
} // namespace tyx
