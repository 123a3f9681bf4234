/*
 * Drives the viewer window through its toolbar keys, menus, zoom box, keyboard, wheel and drag
 * events, and checks the status text, title, zoom, files written and questions asked. Each test
 * gets a fresh ViewerWindow built from StartupState and a ViewerServices bundle of fakes, so
 * dialogs answer from scripts, links and mail are recorded, and files go to temporary folders.
 * File dialogs are replaced through setFileChooser before the action that opens them, and scripted
 * answers must be set before the action that asks. Tests that need real focus, key clicks or
 * scrolling use the shown-window fixture, which waits until the window is active.
 */
#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "fakes/recording_mailer.h"
#include "fakes/recording_process_starter.h"
#include "fakes/recording_shell.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "platform/libzip_archive.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_text.h"
#include "report/packed_report.h"
#include "startup/temp_directory.h"
#include "ui/viewer/viewer_settings.h"
#include "ui/viewer/viewer_window.h"
#include "ui/viewer/widget_application.h"
#include "viewer/print_decisions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// Builds a path under the source tree's examples folder from the TYX_SOURCE_DIR macro, so the
// tests read demo.tyx, listing.txt and logo.png where they lie.
std::string Example(const std::string& name) {
    return std::string(TYX_SOURCE_DIR) + "/examples/" + name;
}

// Scripted answers that also note, for every question, whether the page widget was being painted.
class PaintWatchingDialogs : public test::ScriptedDialogs {
public:
    // Records before answering, so askedWhilePainting gets one entry per question in the order
    // asked; while page is null every entry is false.
    bool askYesNo(MessageIcon icon, const std::string& title, const std::string& text) override {
        askedWhilePainting.push_back(page && page->paintingActive());
        return ScriptedDialogs::askYesNo(icon, title, text);
    }
    // Set by the fixture to the window's page view once the window exists.
    const QWidget* page = nullptr;
    std::vector<bool> askedWhilePainting;
};

// Builds one window per test on demo.tyx and requires it to show its first report before any test
// body runs.
class ViewerWindowTest : public testing::Test {
protected:
    // Runs once for the suite: the application object has to exist before any widget is made, and
    // the message texts have to be loaded before the window or Message() builds any text.
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount);
    }
    void SetUp() override {
        // Points the program's temporary folder at this test's own folder before the window is
        // built; the mail test expects its attachment there.
        SetTempDirectory(temp.path());
        EnsureTempDirectories(temp.path());
        // Each test starts as a first run: no zoom remembered from an earlier window.
        ViewerSettings().remove(QStringLiteral("zoom"));
        // Both point at the demo report, which the tests below page through as three pages.
        startup.commandLine.documentPath = Example("demo.tyx");
        startup.commandLine.displayName = Example("demo.tyx");
        window = std::make_unique<ViewerWindow>(startup, services());
        // Lets PaintWatchingDialogs tell whether a question came while this view was painting.
        dialogs.page = window->pageView();
        // An ASSERT failing in SetUp skips the test body, so no test runs without a shown first
        // report.
        ASSERT_EQ(window->openInitialReport(), OpenOutcome::Shown);
    }
    // The next file dialog answers name with filter.
    void answerFileDialog(const std::string& name, int filter = 1) {
        // The chooser ignores which kind of file dialog is asked for, reports filter as the chosen
        // filter when an index pointer is given, and returns name as the chosen path. In the save
        // dialog the tests use filter 1 for a copy, 2 for a packed report, 3 for a page picture
        // and 4 for a PDF.
        window->setFileChooser([name, filter](ViewerWindow::FileChoice, int* index) {
            if (index)
                *index = filter;
            return QString::fromStdString(name);
        });
    }
    std::string status() const { return window->statusPanelText().toStdString(); }
    // Braced in the order of ViewerServices' fields; every window a test builds gets the same
    // fakes, so recordings from one window carry over to the next.
    ViewerServices services() {
        return {dialogs, shell, clock, printers, zip, mailer, processes, temp.path()};
    }

    test::TemporaryFolder temp;
    test::TemporaryFolder out;
    PaintWatchingDialogs dialogs;
    test::RecordingShell shell;
    SystemClock clock;
    QtPrinterService printers;
    LibzipArchive zip;
    test::RecordingMailer mailer;
    test::RecordingProcessStarter processes;
    StartupState startup;
    // Declared last, so it is destroyed before the fakes, folders and startup state declared above
    // it.
    std::unique_ptr<ViewerWindow> window;
};

TEST_F(ViewerWindowTest, PagesAndZoomsThroughTheToolbar) {
    EXPECT_EQ(window->windowTitle().toStdString(), "Demo - Quarterly sales by product");
    // From page 1, for01 shows page 2 while the page count is still shown as +.
    window->runToolbarAction("for01");
    EXPECT_EQ(status(), Message(Msg::Page) + " 2 " + Message(Msg::PageOf) + " +");
    // for02 goes to page 3, the last, and from then on the count 3 is known.
    window->runToolbarAction("for02");
    EXPECT_EQ(status(), Message(Msg::Page) + " 3 " + Message(Msg::PageOf) + " 3");
    EXPECT_TRUE(window->toolbarAction("for01")->isEnabled());
    // Five zoom-in steps from 100 % end at 3.0.
    for (int i = 0; i < 5; ++i)
        window->runToolbarAction("acerca");
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 3.0);
    // 2382 = 3 × 794, where 794 is the width the same page picture has at 100 % when saved as a
    // PNG in a test below.
    EXPECT_EQ(window->pageView()->page().width(), 2382); // A4 width at 300 %
    // Zooming leaves the page and its count as they were.
    EXPECT_EQ(status(), Message(Msg::Page) + " 3 " + Message(Msg::PageOf) + " 3");
}

// Without an icon theme, the toolbar's own drawings come in the palette's text colour, and follow a
// switch between light and dark while the window is open: the dark grey they are drawn in would vanish
// on a dark palette.
TEST_F(ViewerWindowTest, TheToolbarFollowsThePaletteBetweenLightAndDark) {
    // Palette and icon theme are process-wide, so they are saved here and restored at the end for
    // the tests that follow; EXPECT failures do not return early, so the restore always runs.
    const QPalette before = QGuiApplication::palette();
    const QString themeName = QIcon::themeName();
    const QStringList searchPaths = QIcon::themeSearchPaths();
    // With no search paths and no theme name there is no theme icon to take, so the toolbar has to
    // use its own drawings.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    // The mean lightness of the icon's ink.
    const auto inkLightness = [this](const char* key) {
        QImage icon = window->toolbarAction(key)->icon().pixmap(22, 22).toImage();
        double ink = 0;
        double cover = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                ink += icon.pixelColor(x, y).lightness() * icon.pixelColor(x, y).alphaF();
                cover += icon.pixelColor(x, y).alphaF();
            }
        return cover > 0 ? ink / cover : -1;
    };
    const char* keys[] = {"back01", "for01", "acerca", "findtext", "salir"};
    // Dark palette: text of lightness 235 on a dark window; every icon's ink must come out above
    // 160.
    QPalette dark(QColor(0xeb, 0xeb, 0xeb), QColor(0x2b, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xeb, 0xeb, 0xeb));
    QApplication::setPalette(dark);
    // Lets the palette change reach the window before the icons are drawn out again.
    QApplication::processEvents();
    for (const char* key : keys)
        EXPECT_GT(inkLightness(key), 160) << key;
    // Light palette: text of lightness 32; ink must be at least 0, which rules out the -1 of a
    // blank icon, and below 100.
    QPalette light(QColor(0x20, 0x20, 0x20), QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(light);
    QApplication::processEvents();
    for (const char* key : keys) {
        const double lightness = inkLightness(key);
        EXPECT_GE(lightness, 0) << key;
        EXPECT_LT(lightness, 100) << key;
    }
    QApplication::setPalette(before);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

// The window on screen, as the zoom box, the keys and the wheel need it.
class ShownViewerWindowTest : public ViewerWindowTest {
protected:
    // Shown and active so key clicks, focus and wheel events reach the widgets; findChild takes
    // the first QComboBox found under the window as the zoom box.
    void SetUp() override {
        ViewerWindowTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        zoomBox = window->findChild<QComboBox*>();
    }
    void typeZoom(const QString& text) {
        // Selecting all first makes the typed text replace the current entry instead of being
        // added to it; Return commits it.
        zoomBox->lineEdit()->selectAll();
        QTest::keyClicks(zoomBox->lineEdit(), text);
        QTest::keyClick(zoomBox->lineEdit(), Qt::Key_Return);
    }
    void choose(Msg message) {
        // findText gives -1 when the message text is not in the list.
        const int index = zoomBox->findText(MessageText(message));
        zoomBox->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so
        // it is emitted here as a user's pick would.
        emit zoomBox->activated(index);
    }
    void wheel(int delta) {
        PageView* view = window->pageView();
        // Sent at the view's centre with only a vertical angle delta, where 120 is one notch and a
        // negative value scrolls down; sendEvent delivers it at once, so the page can be checked
        // right after.
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    QComboBox* zoomBox = nullptr;
};

TEST_F(ShownViewerWindowTest, TheZoomBoxRefusesValuesOutsideTheLevelsAndKeepsItsList) {
    const int entries = zoomBox->count();
    // Neither 1000 nor text is taken: the zoom stays 1.0, the status bar says why, the box goes
    // back to 100 % and nothing typed joins its list.
    for (const char* typed : {"1000", "abc"}) {
        typeZoom(QString::fromLatin1(typed));
        EXPECT_DOUBLE_EQ(window->controller().zoom(), 1.0) << typed;
        EXPECT_EQ(window->statusBar()->currentMessage(), MessageText(Msg::ZoomNotChangedTypeWhole)) << typed;
        EXPECT_EQ(zoomBox->count(), entries) << typed;
        EXPECT_EQ(zoomBox->currentText(), QStringLiteral("100 %")) << typed;
    }
    // 65 is taken though it is not a listed level, and still is not added to the list; the next
    // zoom-in step from 0.65 lands on 0.75.
    typeZoom(QStringLiteral("65"));
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 0.65);
    EXPECT_EQ(zoomBox->count(), entries);
    window->runToolbarAction("acerca");
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 0.75);
}

TEST_F(ShownViewerWindowTest, FitWidthFollowsTheWindowAndCtrlZeroGivesActualSize) {
    choose(Msg::FitWidth);
    // The page fits when it is no wider than the view less its vertical scroll bar and at most 12
    // pixels narrower: with 800 pixels free, widths 788 to 800 pass.
    const auto fits = [this] {
        const int free = window->pageView()->width() - window->pageView()->verticalBar()->width();
        const int page = window->pageView()->page().width();
        return page <= free && page >= free - 12;
    };
    EXPECT_TRUE(fits());
    const double before = window->controller().zoom();
    // Widening by 200 pixels raises the zoom while fit width stays chosen; processEvents lets the
    // resize reach the view first.
    window->resize(window->width() + 200, window->height());
    QApplication::processEvents();
    EXPECT_GT(window->controller().zoom(), before);
    EXPECT_TRUE(fits());
    EXPECT_EQ(zoomBox->currentText(), MessageText(Msg::FitWidth));

    // Ctrl+0 leaves fit width for 100 %.
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 1.0);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("100 %"));
}

TEST_F(ShownViewerWindowTest, TheZoomAtClosingIsTheNextRunsFirstZoomOnly) {
    const struct {
        const char* name;
        std::function<void()> choose;
        QString shown; // in the zoom box of the next run's first report
    } cases[] = {
        {"level", [this] { typeZoom(QStringLiteral("150")); }, QStringLiteral("150 %")},
        {"fit width", [this] { choose(Msg::FitWidth); }, MessageText(Msg::FitWidth)},
        {"fit page", [this] { choose(Msg::FitPage); }, MessageText(Msg::FitPage)},
    };
    // Each row chooses a zoom, closes the window so that zoom is kept, and builds a new window on
    // the same startup state, whose box shows 100 % until its first report opens at the kept zoom.
    // Showing it gives the next row a window on screen to type into, as SetUp's was.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        row.choose();
        window->close();
        // The closed window is destroyed when the unique_ptr takes the new one.
        window = std::make_unique<ViewerWindow>(startup, services());
        zoomBox = window->findChild<QComboBox*>();
        EXPECT_EQ(zoomBox->currentText(), QStringLiteral("100 %")); // before the first report
        ASSERT_EQ(window->openInitialReport(), OpenOutcome::Shown);
        EXPECT_EQ(zoomBox->currentText(), row.shown);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A report opened later starts at 100 %.
    ASSERT_EQ(window->openPreview(Example("demo.tyx")), OpenOutcome::Shown);
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 1.0);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("100 %"));
}

TEST_F(ShownViewerWindowTest, ThePageCountIsKnownSoonAfterOpening) {
    // Polls at most ten event-loop passes for the count to arrive; the checks after it fail if it
    // never does.
    for (int i = 0; i < 10 && status().find(Message(Msg::PageOf) + " 3") == std::string::npos; ++i)
        QApplication::processEvents();
    EXPECT_EQ(status(), Message(Msg::Page) + " 1 " + Message(Msg::PageOf) + " 3");
    EXPECT_EQ(window->controller().session().currentPage, 1);
}

TEST_F(ShownViewerWindowTest, TheWheelPastThePageEdgeTurnsThePage) {
    QScrollBar* bar = window->pageView()->verticalBar();
    ASSERT_TRUE(bar->isVisible());
    // At the top of page 1 a notch down scrolls within the page and keeps page 1.
    wheel(-120);
    EXPECT_EQ(window->controller().session().currentPage, 1);
    // At the bottom, a further notch down turns to page 2 at its top; a notch up at that top goes
    // back to page 1 at its bottom.
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(window->controller().session().currentPage, 2);
    EXPECT_EQ(bar->value(), 0);
    wheel(120);
    EXPECT_EQ(window->controller().session().currentPage, 1);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ShownViewerWindowTest, ZoomingKeepsTheMiddleOfTheViewWhereItWas) {
    QScrollBar* bar = window->pageView()->verticalBar();
    ASSERT_TRUE(bar->isVisible());
    // From 10 pixels down, zooming in to 1.2 and then typing 200 % both leave the bar within a
    // pixel of 10.
    bar->setValue(10);
    window->runToolbarAction("acerca");
    EXPECT_DOUBLE_EQ(window->controller().zoom(), 1.2);
    EXPECT_NEAR(bar->value(), 10, 1);
    typeZoom(QStringLiteral("200"));
    EXPECT_NEAR(bar->value(), 10, 1);
    // Going to a page still starts at its top.
    window->runToolbarAction("for01");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ShownViewerWindowTest, ThePageBoxShowsThePageAndGoesToTheTypedOne) {
    // Found by its object name; it reads page / count, so the wait also covers the count becoming
    // known.
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("pagebox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->text() == QStringLiteral("1 / 3"); }));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window->controller().session().currentPage, 3);
    EXPECT_EQ(box->text(), QStringLiteral("3 / 3"));
    // back01 from page 3 gives 1 / 3.
    window->runToolbarAction("back01");
    EXPECT_EQ(box->text(), QStringLiteral("1 / 3"));
}

TEST_F(ShownViewerWindowTest, TabWalksTheToolbarFromLeftToRightThenThePage) {
    window->pageView()->setFocus();
    QStringList walked;
    // Stops at the page view; 40 tabs bound the loop in case focus never gets there. Buttons are
    // named by tool tip and other widgets by object name, as in the expected list.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == window->pageView())
            break;
        walked << (qobject_cast<QToolButton*>(focused) ? qobject_cast<QToolButton*>(focused)->toolTip()
                                                       : focused->objectName());
    }
    ASSERT_EQ(QApplication::focusWidget(), window->pageView());
    // Every visible button is on the way, in the toolbar's order, with the page box after Go to page.
    const QToolBar* toolbar = window->findChild<QToolBar*>();
    QStringList expected;
    // The expected order is that of the toolbar's visible actions that are not separators.
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget* widget = toolbar->widgetForAction(action);
        expected << (qobject_cast<QToolButton*>(widget) ? action->toolTip() : widget->objectName());
    }
    EXPECT_EQ(walked, expected);
    EXPECT_TRUE(walked.contains(QStringLiteral("pagebox")));
}

TEST_F(ShownViewerWindowTest, GoToPageStartsAtThePageOnScreenAndKeepsToTheReportsPages) {
    // Waits for the count so that the spin box's maximum is 3.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->controller().document().pageCount() == 3; }));
    window->runToolbarAction("for01");
    int shownValue = 0;
    int shownMaximum = 0;
    // singleShot(0) runs inside the modal event loop that ir starts, so it can read the go-to-page
    // spin box and answer 3; the checks below run after that dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* spin = QApplication::activeModalWidget()->findChild<QSpinBox*>();
        shownValue = spin->value();
        shownMaximum = spin->maximum();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("3"));
        QTest::keyClick(spin, Qt::Key_Return);
    });
    window->runToolbarAction("ir");
    // The box starts at the page on screen, 2, and stops at the report's last page, 3.
    EXPECT_EQ(shownValue, 2);
    EXPECT_EQ(shownMaximum, 3);
    EXPECT_EQ(window->controller().session().currentPage, 3);
}

TEST_F(ViewerWindowTest, ExportsTheMarkedLines) {
    const std::string target = out.file("items.txt");
    answerFileDialog(out.file("items")); // the filter's ".txt" is added
    window->runToolbarAction("exportar");
    EXPECT_EQ(status(), Message(Msg::SavedTo) + " " + target);
    const auto text = ReadFileBytes(target);
    ASSERT_TRUE(text);
    // Lines end in CRLF; the first is compared up to its first CRLF, and the newline count is the
    // number of lines written.
    EXPECT_EQ(text->substr(0, text->find("\r\n")), "01001;Bird feeder;39;66.18;2581.02");
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 96);
}

TEST_F(ViewerWindowTest, SavesACopyAPackedReportAndThePagePicture) {
    answerFileDialog(out.file("copy.tyx"), 1);
    dialogs.threeWayAnswers = {Answer::No}; // the copy as it is, without its logo
    window->runToolbarAction("salvar");
    // A plain copy keeps the report's text form, with its [HEADER] section.
    EXPECT_NE(ReadFileBytes(out.file("copy.tyx")).value_or("").find("[HEADER]"), std::string::npos);

    answerFileDialog(out.file("packed.tyx"), 2);
    dialogs.answers = {true}; // the logo may go into the pack
    window->runToolbarAction("salvar");
    EXPECT_TRUE(IsPackedReport(out.file("packed.tyx")));

    answerFileDialog(out.file("page.png"), 3);
    window->runToolbarAction("salvar");
    // 794 pixels is the page picture's width at the zoom then in use, 100 %.
    EXPECT_EQ(QImage(QString::fromStdString(out.file("page.png"))).width(), 794);

    answerFileDialog(out.file("demo.pdf"), 4);
    window->runToolbarAction("salvar");
    EXPECT_EQ(ReadFileBytes(out.file("demo.pdf")).value_or("").substr(0, 5), "%PDF-");
    // Writing a PDF leaves the window on page 1.
    EXPECT_EQ(window->controller().session().currentPage, 1);

    // Saving over an existing file asks first; No keeps it.
    WriteFileBytes(out.file("keep.tyx"), "mine");
    answerFileDialog(out.file("keep.tyx"), 1);
    window->runToolbarAction("salvar");
    EXPECT_EQ(ReadFileBytes(out.file("keep.tyx")), "mine");
    // The last box shown was the question about overwriting.
    EXPECT_TRUE(dialogs.shown.back().question);
}

TEST_F(ViewerWindowTest, SavingAddsTheChosenFiltersExtensionAndSaysWhereItWent) {
    const struct {
        const char* typed;
        int filter;
        const char* written;
    } cases[] = {{"invoice", 4, "invoice.pdf"}, {"x.PDF", 4, "x.PDF"}, {"page", 3, "page.png"}};
    for (const auto& c : cases) {
        answerFileDialog(out.file(c.typed), c.filter);
        window->runToolbarAction("salvar");
        EXPECT_TRUE(FileExists(out.file(c.written))) << c.typed;
        EXPECT_EQ(status(), Message(Msg::SavedTo) + " " + out.file(c.written)) << c.typed;
    }
    // Only the three written files are in the folder, so nothing was also saved under the bare
    // typed name.
    EXPECT_EQ(out.fileNames(), (std::vector<std::string>{"invoice.pdf", "page.png", "x.PDF"}));
}

TEST_F(ViewerWindowTest, ACopyIntoAnotherFolderWarnsOfItsPicturesAndOffersThePackedReport) {
    const std::string target = out.file("copy.tyx");
    answerFileDialog(target, 1);
    window->runToolbarAction("salvar"); // Cancel
    // The single box lists the report's pictures between blank lines, here logo.png, before
    // offering the packed report.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, Message(Msg::CopyGoesToAnotherFolder) + "\n\nlogo.png\n\n" +
                                         Message(Msg::SavePackedReportInsteadCarries));
    EXPECT_FALSE(FileExists(target));

    // Yes takes the packed report, and the question about the logo is answered yes as well.
    dialogs.threeWayAnswers = {Answer::Yes};
    dialogs.answers = {true}; // the logo may go into the pack
    window->runToolbarAction("salvar");
    EXPECT_TRUE(IsPackedReport(target));
}

TEST_F(ViewerWindowTest, AFailedSaveNamesTheFileAndTheReason) {
    // The missing folder makes the write fail; the box gives the message, the path and the
    // system's reason on lines of their own, with the error icon.
    const std::string target = out.file("missing/copy.tyx");
    answerFileDialog(target, 1);
    dialogs.threeWayAnswers = {Answer::No};
    window->runToolbarAction("salvar");
    EXPECT_EQ(dialogs.shown.back().text,
              Message(Msg::FileCouldNotBeSavedReason) + "\n" + target + "\nNo such file or directory");
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
}

TEST_F(ViewerWindowTest, ToolTipsNameTheButtonsShortcut) {
    QStringList tips;
    // Every toolbar tool tip is gathered and checked for the form message (shortcut), with the
    // shortcut in the platform's native text.
    for (const QAction* action : window->findChild<QToolBar*>()->actions())
        tips << action->toolTip();
    const auto tip = [](Msg message, QKeySequence keys) {
        return QString::fromStdString(Message(message)) + " (" + keys.toString(QKeySequence::NativeText) +
               ")";
    };
    EXPECT_TRUE(tips.contains(tip(Msg::PrintSetup, QKeySequence::Print))) << tips.join('|').toStdString();
    EXPECT_TRUE(tips.contains(tip(Msg::NextPage, QKeySequence(Qt::Key_PageDown))));
    // Print at once names its printer, the pages once counted, and its key.
    window->runToolbarAction("for02");
    EXPECT_EQ(window->toolbarAction("imprime")->toolTip(),
              QString::fromStdString(PrintAtOnceText(printers.defaultPrinter(), 3)) + " (" +
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P).toString(QKeySequence::NativeText) + ")");
}

TEST_F(ViewerWindowTest, TheMenuBarOffersTheToolbarsActionsWithTheirKeys) {
    QStringList menus;
    for (const QAction* menu : window->menuBar()->actions())
        menus << menu->text();
    // Four menus, each with & before its message text.
    EXPECT_EQ(menus, (QStringList{"&" + MessageText(Msg::File), "&" + MessageText(Msg::View),
                                  "&" + MessageText(Msg::FindTitle), "&" + MessageText(Msg::Help)}));
    const struct {
        const char* key;
        Msg text;
        QKeySequence keys;
    } cases[] = {
        {"abrir", Msg::Open, QKeySequence::Open},
        {"recent", Msg::RecentFiles, {}},
        {"salvar", Msg::SaveACopy, QKeySequence::Save},
        {"exportar", Msg::ExportToText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"sendbymail", Msg::SendByMail, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"printsetup", Msg::PrintSetup, QKeySequence::Print},
        {"imprime", Msg::PrintTip, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"salir", Msg::Exit, QKeySequence::Quit},
        {"for01", Msg::NextPage, QKeySequence(Qt::Key_PageDown)},
        {"ir", Msg::GoToPageTip, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"fitwidth", Msg::FitWidth, {}},
        {"findprevious", Msg::FindPrevious, QKeySequence::FindPrevious},
        {"help", Msg::Help, QKeySequence(Qt::Key_F1)},
        {"about", Msg::AboutTyxPrintingSystem, {}},
    };
    // Each entry must be a visible, enabled menu action with the toolbar's message and key; an
    // empty key sequence means no shortcut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QAction* action = window->menuAction(QLatin1String(c.key));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), MessageText(c.text));
        EXPECT_EQ(action->shortcut(), c.keys);
        EXPECT_TRUE(action->isVisible());
        EXPECT_TRUE(action->isEnabled());
    }
    // Without the letter E the edit button is hidden, and so is its entry; the page's menu turns pages.
    EXPECT_FALSE(window->menuAction("edit")->isVisible());
    EXPECT_TRUE(window->pageView()->actions().contains(window->menuAction("for01")));
    EXPECT_EQ(window->pageView()->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(ViewerWindowTest, ControlPOpensThePrintDialogInsteadOfPrinting) {
    QAction* print = window->menuAction("printsetup");
    // The standard Print key is bound to printsetup, so it opens the dialog rather than printing
    // at once.
    ASSERT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    QString shown;
    // Fires inside the modal loop the trigger starts, records the dialog's class name and closes
    // it so trigger can return.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        }
    });
    print->trigger();
    EXPECT_EQ(shown, "tyx::PrintDialog");
}

TEST_F(ViewerWindowTest, OpensAListingAndReopensThePackedReport) {
    // A listing opens with its path as title and a count still unknown.
    answerFileDialog(Example("listing.txt"));
    window->runToolbarAction("abrir");
    EXPECT_EQ(window->windowTitle().toStdString(), Example("listing.txt"));

    EXPECT_EQ(window->controller().document().pageCountText(), "+");

    // A missing file is told with the message, the path and the system's reason on lines of their
    // own.
    answerFileDialog(out.file("missing.tyx"));
    window->runToolbarAction("abrir");
    EXPECT_EQ(dialogs.shown.back().text, Message(Msg::FileCannotBeOpenedCheck) + "\n" +
                                             out.file("missing.tyx") + "\nNo such file or directory");

    answerFileDialog(Example("demo.tyx"));
    window->runToolbarAction("abrir");
    // Saves demo as a packed report (filter 2, logo allowed) and opens that pack; title and count
    // match those of the demo report.
    answerFileDialog(out.file("demo-packed.tyx"), 2);
    dialogs.answers = {true};
    window->runToolbarAction("salvar");
    answerFileDialog(out.file("demo-packed.tyx"));
    window->runToolbarAction("abrir");
    EXPECT_EQ(window->windowTitle().toStdString(), "Demo - Quarterly sales by product");
    window->runToolbarAction("for02");
    EXPECT_EQ(window->controller().document().pageCountText(), "3");
}

TEST_F(ViewerWindowTest, AFileThatIsNoReportIsRefusedAndTheOpenReportStays) {
    // Page 2 is on screen before the refused open.
    window->runToolbarAction("for01");
    const std::string picture = Example("logo.png");
    answerFileDialog(picture);
    window->runToolbarAction("abrir");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, Message(Msg::FileNotReportLinesHeaderData) + "\n" + picture);
    // After the refusal the report, its page and its place stay: still page 2 with count unknown,
    // and next goes on to 3.
    EXPECT_TRUE(window->controller().hasReport());
    EXPECT_EQ(window->windowTitle().toStdString(), "Demo - Quarterly sales by product");
    EXPECT_FALSE(window->pageView()->page().isNull());
    EXPECT_EQ(status(), Message(Msg::Page) + " 2 " + Message(Msg::PageOf) + " +");
    window->runToolbarAction("for01");
    EXPECT_EQ(status(), Message(Msg::Page) + " 3 " + Message(Msg::PageOf) + " 3");
}

TEST_F(ViewerWindowTest, GoToAPagePastTheEndKeepsThePageDrawn) {
    window->runToolbarAction("for02");
    window->runToolbarAction("back01");
    // The override supplies 99 in place of a page typed in the dialog.
    window->setPageOverride([] { return std::optional<std::string>("99"); });
    window->runToolbarAction("ir");
    // The refusal names the last page, 3; page 1 stays drawn and next goes to page 2.
    EXPECT_EQ(dialogs.shown.back().text, Message(Msg::PageNotExistLastPage) + " 3");
    EXPECT_FALSE(window->pageView()->page().isNull());
    EXPECT_EQ(status(), Message(Msg::Page) + " 1 " + Message(Msg::PageOf) + " 3");
    window->runToolbarAction("for01");
    EXPECT_EQ(status(), Message(Msg::Page) + " 2 " + Message(Msg::PageOf) + " 3");
}

TEST_F(ViewerWindowTest, AMissingReportOnTheCommandLineIsToldWithItsPath) {
    startup.commandLine.documentPath = out.file("gone.tyx");
    // A window of its own on the stack, with the changed startup; a missing command-line report
    // ends the program after a box naming its path.
    ViewerWindow viewer(startup, services());
    EXPECT_EQ(viewer.openInitialReport(), OpenOutcome::EndProgram);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.shown.back().text.find(out.file("gone.tyx")), std::string::npos);
}

TEST_F(ViewerWindowTest, SendsThePackedReportToTheMailComposer) {
    // Two yes answers cover the questions asked before sending; the packed report goes to the
    // test's temporary folder under the report's file name.
    dialogs.answers = {true, true};
    window->runToolbarAction("sendbymail");
    EXPECT_EQ(mailer.subject, "Demo - Quarterly sales by product");
    // The body is three CRLF pairs, then the attached-report message.
    EXPECT_EQ(mailer.body, "\r\n\r\n\r\n" + Message(Msg::AttachedReportSentTyxPrinting));
    EXPECT_EQ(mailer.attachment, JoinPath(temp.path(), "demo.tyx"));
    EXPECT_TRUE(IsPackedReport(mailer.attachment));

    // A failure is told with the mail program's reason on a line of its own.
    mailer.outcome = {MailResult::SignOnFailed, "no mailer"};
    window->runToolbarAction("sendbymail");
    EXPECT_EQ(dialogs.shown.back().text, Message(Msg::CannotConnectToMailSystem) + "\nno mailer");
}

TEST_F(ViewerWindowTest, MailRefusedAtTheQuestionNamingTheLogoSendsNothing) {
    // No answers are scripted, so the first question, which names the logo's path, is refused: no
    // further box and no attachment.
    window->runToolbarAction("sendbymail");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find(Example("logo.png")), std::string::npos);
    EXPECT_TRUE(mailer.attachment.empty());
}

// A report's EXEC runs while its page is drawn into the page image, never while the widget paints, so
// the question is a modal box of its own; links clicked on the page go through the same question.
TEST_F(ViewerWindowTest, ProgramsOfTheReportRunOnlyAfterTheUserAgreed) {
    // A report whose only data line carries an EXEC; out.write returns its path.
    const std::string report =
        out.write("exec.tyx", {"[HEADER]", "[DATA]", "{EXEC=sh -c 'touch /tmp/owned',ALWAYS}text"});
    answerFileDialog(report);
    window->runToolbarAction("abrir");
    // After for01, one question has come, quoting the command between blank lines, and
    // askedWhilePainting shows it came outside painting.
    window->runToolbarAction("for01");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("\n\nsh -c 'touch /tmp/owned'\n\n"), std::string::npos);
    EXPECT_EQ(dialogs.askedWhilePainting, std::vector<bool>{false});

    // With no answer left, xterm is refused; answers {true} then allow calc, and the https address
    // opens without a question: three boxes in all, for the EXEC, xterm and calc.
    emit window->pageView()->linkActivated(QStringLiteral("/usr/bin/xterm"));
    dialogs.answers = {true};
    emit window->pageView()->linkActivated(QStringLiteral("calc"));
    emit window->pageView()->linkActivated(QStringLiteral("https://example.org/tyx"));
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"calc", "https://example.org/tyx"}));
    EXPECT_EQ(dialogs.shown.size(), 3u);
}

// The window takes a drag of one local file (it opens as the Open dialog's choice does), and no other.
TEST_F(ViewerWindowTest, TakesADragOfOneFileOnly) {
    // Sends a drag-enter with data at a fixed point and tells whether the window accepted it:
    // plain text and a remote URL are refused, a local file is taken.
    const auto accepted = [this](const QMimeData& data) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        return enter.isAccepted();
    };
    QMimeData text;
    text.setText("not a file");
    EXPECT_FALSE(accepted(text));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString(Example("listing.txt")))});
    EXPECT_TRUE(accepted(file));
    QMimeData remote;
    remote.setUrls({QUrl("https://example.com/report.tyx")});
    EXPECT_FALSE(accepted(remote));
}

} // namespace
} // namespace tyx
