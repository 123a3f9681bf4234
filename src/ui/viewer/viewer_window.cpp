#include "ui/viewer/viewer_window.h"

#include "common/language.h"
#include "common/program_directory.h"
#include "common/shell.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "platform/dialog_filters.h"
#include "platform/editor_launch.h"
#include "platform/qt_text.h"
#include "platform/screen_page.h"
#include "report/page_index.h"
#include "ui/config/configuration_dialog.h"
#include "ui/viewer/about_box.h"
#include "ui/viewer/find_bar.h"
#include "ui/viewer/find_dialog.h"
#include "ui/viewer/page_view.h"
#include "ui/viewer/print_actions.h"
#include "ui/viewer/recent_files_menu.h"
#include "ui/viewer/toolbar_icons.h"
#include "ui/viewer/viewer_settings.h"
#include "ui/viewer/work_progress.h"
#include "viewer/print_decisions.h"
#include "viewer/toolbar_model.h"
#include "viewer/zoom_levels.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <utility>

namespace tyx {

namespace {

constexpr const char* kGeometryKey = "geometry";
// How long a started editor is watched for giving up at once.
constexpr std::chrono::milliseconds kEditorWatch(1000);
// "width" or "page" for a fit, else the zoom as a whole percentage.
constexpr const char* kZoomKey = "zoom";
constexpr std::pair<ZoomFit, const char*> kFitNames[] = {{ZoomFit::Width, "width"}, {ZoomFit::Page, "page"}};

// The one local file a drag carries, or "" when it carries anything else.
QString DraggedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}

// The largest page image drawn: a larger one could not be allocated, so the zoom that needs it is
// refused.
constexpr qint64 kMaxPagePixels = 400LL * 1000 * 1000;
// How long the status bar tells why a typed zoom was refused.
constexpr int kRefusalShownMs = 6000;

} // namespace

ViewerWindow::ViewerWindow(const StartupState& startup, ViewerServices services, QWidget* parent)
    : QMainWindow(parent), m_startup(startup), m_services(std::move(services)), m_dialogs(m_services.dialogs),
      m_controller(*this, *this, m_dialogs, m_services.desktop, m_services.clock, m_services.tempDirectory),
      m_preparation{startup.settings, m_services.tempDirectory, m_services.clock, m_dialogs, m_services.zip},
      m_loadHooks(ReportInputHooks(m_preparation, m_controller.problems())),
      m_fileActions(m_controller, *this, *this,
                    {m_dialogs, m_services.printers, m_services.zip, m_services.mailer, m_loadHooks,
                     m_services.tempDirectory}),
      m_pageView(new PageView(this)), m_findBar(new FindBar(this)) {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pageView, 1);
    column->addWidget(m_findBar);
    m_findBar->hide();
    // A find walks the report itself: the counting waits for it, as for a toolbar action.
    connect(m_findBar, &FindBar::findRequested, this, [this](bool backward) {
        ++m_actionsRunning;
        runFind(backward);
        --m_actionsRunning;
        if (m_actionsRunning == 0)
            countPagesLater();
    });
    m_controller.setFindGoesRound(ToUpper(Trim(startup.settings.get("FIND_WRAP"))) == "Y");
    // Closing the bar ends the search: its marks go, and the keyboard goes back to the page, as before
    // the bar was opened.
    connect(m_findBar, &FindBar::closed, m_pageView, [this] {
        m_controller.clearFind();
        m_findBar->clearResult();
        m_pageView->setFocus();
    });
    setCentralWidget(central);
    m_rememberedFolder = QDir::homePath();
    buildToolbar();
    buildStatusBar();
    applyOptionLetters();
    attachRecentFiles();
    buildMenus();
    buildShortcuts();
    updateToolbar();
    setCaption(Message(Msg::TyxReportViewer));
    if (!restoreGeometry(ViewerSettings().value(kGeometryKey).toByteArray()))
        resize(1000, 800);
    setAcceptDrops(true);

    connect(m_pageView, &PageView::linkActivated, this,
            [this](const QString& target) { m_controller.shell().openTarget(ToCoreText(target)); });
    connect(m_pageView, &PageView::pointerMoved, this,
            [this](int x, int y) { m_readout->setText(QStringLiteral("X=%1 --  Y=%2").arg(x).arg(y)); });
    connect(m_pageView, &PageView::zoomKey, this,
            [this](bool in) { runToolbarAction(QLatin1String(in ? "acerca" : "aleja")); });
    connect(m_pageView, &PageView::wheelZoom, this,
            [this](bool in) { runToolbarAction(QLatin1String(in ? "acerca" : "aleja")); });
    connect(m_pageView, &PageView::wheelPastEdge, this, [this](bool forward) { turnPageByWheel(forward); });
    connect(m_pageView, &PageView::resized, this, [this] {
        if (m_fit != ZoomFit::None)
            applyFit();
    });
    m_pageView->setEmptyHint(MessageText(Msg::NoReportOpenPressCtrl));

    // Long enough to read a file's path, short enough that the panel tells the page again soon.
    m_statusPassing.setSingleShot(true);
    m_statusPassing.setInterval(std::chrono::seconds(8));
    connect(&m_statusPassing, &QTimer::timeout, this, [this] { m_controller.statusPassed(); });
    m_pageCounting.setSingleShot(true);
    m_pageCounting.setInterval(0);
    connect(&m_pageCounting, &QTimer::timeout, this, [this] {
        // A running action (a find, a print, a dialog of one) walks the report itself: the count
        // resumes when it has finished.
        if (m_actionsRunning != 0)
            return;
        const bool more = m_controller.countPagesAhead() || m_controller.countFindAhead();
        updatePageBox();
        if (more)
            m_pageCounting.start();
    });
}

void ViewerWindow::buildToolbar() {
    QToolBar* toolbar = addToolBar(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(22, 22));
    for (const ToolbarButton& button : ToolbarButtons()) {
        const QString key = QLatin1String(button.key);
        QAction* action = nullptr;
        if (button.separator) {
            action = toolbar->addSeparator();
        } else if (button.number == kZoomBoxPlaceholder) {
            m_zoomBox = new QComboBox;
            m_zoomBox->setEditable(true);
            m_zoomBox->setToolTip(MessageText(*button.tooltip));
            // Typed values are checked and applied, never kept as entries.
            m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
            for (const double level : kZoomLevels)
                m_zoomBox->addItem(FromReportText(ZoomBoxText(level)));
            m_zoomBox->addItem(MessageText(Msg::FitWidth));
            m_zoomBox->addItem(MessageText(Msg::FitPage));
            m_zoomBox->setMaxVisibleItems(m_zoomBox->count());
            m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            m_zoomBox->setCurrentText(FromReportText(ZoomBoxText(1)));
            // Return on a text that names no entry activates nothing: the line's own signal takes it.
            connect(m_zoomBox, &QComboBox::activated, this, [this] { zoomBoxChosen(); });
            connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { zoomBoxChosen(); });
            action = toolbar->addWidget(m_zoomBox);
        } else {
            const QString tip = button.tooltip ? MessageText(*button.tooltip) : QString();
            action = toolbar->addAction(ToolbarIcon(key), tip);
            if (button.tooltip)
                action->setToolTip(tip);
            connect(action, &QAction::triggered, this, [this, key] { runToolbarAction(key); });
        }
        m_actions.insert(key, action);
        if (key == QLatin1String("ir"))
            addPageBox(toolbar);
    }
    // The viewer plays no sounds: the three sound buttons and their separator carry no action.
    for (const char* key : {"recordkey", "playsound", "stopplaying", "sep6"})
        m_actions.value(QLatin1String(key))->setVisible(false);
    chainToolbarFocus(toolbar);
}

void ViewerWindow::chainToolbarFocus(QToolBar* toolbar) {
    // Tab walks the toolbar's buttons and boxes from left to right, then the page, then the find bar,
    // as in a row of buttons anywhere on the desktop; hidden buttons are passed over.
    QWidget* previous = nullptr;
    for (QAction* action : toolbar->actions()) {
        QWidget* widget = toolbar->widgetForAction(action);
        if (!widget || action->isSeparator())
            continue;
        if (qobject_cast<QToolButton*>(widget))
            widget->setFocusPolicy(Qt::TabFocus);
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    // The find bar, made before the toolbar, follows the page round the circle.
    if (previous)
        setTabOrder(previous, m_pageView);
}

void ViewerWindow::addPageBox(QToolBar* toolbar) {
    m_pageBox = new QLineEdit;
    m_pageBox->setObjectName(QStringLiteral("pagebox"));
    m_pageBox->setToolTip(MessageText(Msg::GoToPageTip));
    m_pageBox->setAlignment(Qt::AlignCenter);
    m_pageBox->setFixedWidth(m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("00000 / 00000+")) +
                             12);
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] {
        m_controller.beginToolbarAction();
        m_controller.goToPageBoxText(ToCoreText(m_pageBox->text()));
        m_pageBox->setModified(false); // taken: the box shows the page on screen again
        updatePageBox();
        m_pageView->setFocus();
    });
    // Leaving the box without Enter shows the page on screen again.
    connect(m_pageBox, &QLineEdit::editingFinished, this, [this] {
        if (!m_pageBox->hasFocus())
            updatePageBox();
    });
    m_pageBoxAction = toolbar->addWidget(m_pageBox);
}

void ViewerWindow::updatePageBox() {
    if (m_pageBox->hasFocus() && m_pageBox->isModified())
        return; // the user is typing
    m_pageBox->setText(FromReportText(m_controller.pageBoxText()));
    m_pageBox->setModified(false);
}

void ViewerWindow::buildStatusBar() {
    m_statusPanel = new QLabel;
    m_progress = new QProgressBar;
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    m_readout = new QLineEdit;
    m_readout->setReadOnly(true);
    m_readout->setMaximumWidth(200);
    m_readout->setVisible(m_startup.commandLine.editAllowed);
    m_logo = new QLabel;
    const QPixmap logo(FromReportText(ProgramFile("distsml.bmp")));
    m_logo->setPixmap(logo);
    m_logo->setVisible(!logo.isNull());
    statusBar()->addWidget(m_statusPanel, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_readout);
    statusBar()->addPermanentWidget(m_logo);
}

namespace {

// The window's keys and the key each runs, the first of a key being the one menus and tooltips name.
// Besides the toolbar's keys: "help" and "actualsize".
const std::vector<std::pair<QKeySequence, const char*>>& ViewerKeys() {
    static const std::vector<std::pair<QKeySequence, const char*>> keys = {
        {QKeySequence(Qt::Key_PageDown), "for01"},
        {QKeySequence(Qt::Key_PageUp), "back02"},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), "back01"},
        {QKeySequence(Qt::CTRL | Qt::Key_End), "for02"},
        {QKeySequence(Qt::Key_Home), "back01"},
        {QKeySequence(Qt::Key_End), "for02"},
        {QKeySequence::Find, "findtext"},
        {QKeySequence::FindNext, "findagain"},
        {QKeySequence::FindPrevious, "findprevious"},
        {QKeySequence(Qt::CTRL | Qt::Key_G), "ir"},
        {QKeySequence::Print, "printsetup"}, // as every desktop program: the dialog, never print at once
        {QKeySequence::Open, "abrir"},
        {QKeySequence::Save, "salvar"},
        {QKeySequence::Quit, "salir"},
        {QKeySequence::ZoomIn, "acerca"},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), "acerca"},
        {QKeySequence::ZoomOut, "aleja"},
        {QKeySequence(Qt::CTRL | Qt::Key_E), "edit"},
        {QKeySequence(Qt::CTRL | Qt::Key_M), "sendbymail"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), "exportar"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), "imprime"},
        {QKeySequence(Qt::CTRL | Qt::Key_0), "actualsize"},
        {QKeySequence(Qt::Key_F1), "help"},
    };
    return keys;
}

// Whether the menu entry of key carries its first key. Ctrl+E stays the window's: pressed where editing
// is not allowed (its entry hidden), it tells why.
bool MenuCarriesKey(const QString& key) {
    return key != QLatin1String("edit");
}

// The key the tooltips name for key, or none.
QKeySequence FirstKey(const QString& key) {
    for (const auto& [sequence, name] : ViewerKeys())
        if (key == QLatin1String(name))
            return sequence;
    return {};
}

// The menu bar: each menu's entries by key, nullptr a separator. The entries run what the toolbar's
// button of the key runs; "recent" is the recent reports, "fitwidth" and "fitpage" the zoom box's fits.
struct MenuOfKeys {
    Msg title;
    std::vector<const char*> keys;
};
const std::vector<MenuOfKeys>& MenuBarKeys() {
    static const std::vector<MenuOfKeys> menus = {
        {Msg::File,
         {"abrir", "recent", "salvar", "exportar", "sendbymail", nullptr, "printsetup", "imprime", nullptr,
          "edit", "config", nullptr, "salir"}},
        {Msg::View,
         {"acerca", "aleja", "fitwidth", "fitpage", nullptr, "back01", "back02", "for01", "for02", "ir",
          nullptr, "columns"}},
        {Msg::FindTitle, {"findtext", "findagain", "findprevious"}},
        {Msg::Help, {"help", "about"}},
    };
    return menus;
}

// The page's context menu: what is done to the page shown.
constexpr const char* kPageMenuKeys[] = {"back01", "back02",     "for01",    "for02",   "ir",    nullptr,
                                         "acerca", "aleja",      "fitwidth", "fitpage", nullptr, "findtext",
                                         nullptr,  "printsetup", "imprime",  "salvar"};

// The text of a menu entry without a toolbar button of its own.
std::optional<Msg> MenuOnlyText(const QString& key) {
    const std::pair<const char*, Msg> texts[] = {
        {"fitwidth", Msg::FitWidth},
        {"fitpage", Msg::FitPage},
        {"help", Msg::Help},
        {"findprevious", Msg::FindPrevious},
    };
    for (const auto& [name, text] : texts)
        if (key == QLatin1String(name))
            return text;
    return std::nullopt;
}

// The toolbar button whose enabling and option letter a menu entry follows ("" for always).
QString GoverningButton(const QString& key) {
    if (key == QLatin1String("findprevious"))
        return QStringLiteral("findagain");
    if (key == QLatin1String("recent"))
        return QStringLiteral("abrir");
    if (key == QLatin1String("help"))
        return {};
    if (key.startsWith(QLatin1String("fit")) || key == QLatin1String("actualsize"))
        return QStringLiteral("acerca");
    return key;
}

} // namespace

void ViewerWindow::buildShortcuts() {
    QSet<QString> named;
    for (const auto& [sequence, key] : ViewerKeys()) {
        const QString name = QLatin1String(key);
        // A button's tooltip names the first of its keys, in the desktop's own spelling; that key is the
        // menu entry's own, the others are the window's.
        const bool first = !named.contains(name);
        named.insert(name);
        QAction* button = m_actions.value(name);
        if (button && first)
            button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(),
                                                             sequence.toString(QKeySequence::NativeText)));
        if (QAction* entry = m_menuActions.value(name); first && entry && MenuCarriesKey(name)) {
            entry->setShortcut(sequence);
            continue;
        }
        connect(new QShortcut(sequence, this), &QShortcut::activated, this,
                [this, name] { runMenuKey(name); });
    }
    // F10 opens the menu bar, as on every desktop.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
    // Esc on the page closes the find bar, as it does in the bar.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), m_pageView, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] {
                if (m_findBar->isVisible())
                    m_findBar->closeBar();
            });
}

void ViewerWindow::runMenuKey(const QString& key) {
    const QString governing = GoverningButton(key);
    if (!governing.isEmpty() && !actionAvailable(governing)) {
        // Ctrl+E tells why the report cannot be edited rather than doing nothing.
        if (key == QLatin1String("edit"))
            editReport();
        return;
    }
    if (key == QLatin1String("help"))
        OpenHelp(this);
    else if (key == QLatin1String("actualsize"))
        zoomToActualSize();
    else if (key == QLatin1String("fitwidth") || key == QLatin1String("fitpage"))
        chooseFit(key == QLatin1String("fitwidth") ? ZoomFit::Width : ZoomFit::Page);
    else
        runToolbarAction(key);
}

void ViewerWindow::addMenuEntry(QWidget* menu, const char* key) {
    if (!key) {
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        menu->addAction(separator);
        return;
    }
    const QString name = QLatin1String(key);
    // The page's menu shares the menu bar's entries.
    QAction* action = m_menuActions.value(name);
    if (!action && name == QLatin1String("recent")) {
        action = m_recentFiles->menuAction();
        action->setText(MessageText(Msg::RecentFiles));
    } else if (!action) {
        const ToolbarButton* button = FindToolbarButton(key);
        const std::optional<Msg> text = button && button->tooltip ? button->tooltip : MenuOnlyText(name);
        action = new QAction(text ? MessageText(*text) : name, this);
        action->setIcon(ToolbarIcon(name));
        action->setIconVisibleInMenu(false);
        connect(action, &QAction::triggered, this, [this, name] { runMenuKey(name); });
    }
    m_menuActions.insert(name, action);
    menu->addAction(action);
}

void ViewerWindow::buildMenus() {
    for (const MenuOfKeys& menu : MenuBarKeys()) {
        QMenu* shown = menuBar()->addMenu(QLatin1Char('&') + MessageText(menu.title));
        for (const char* key : menu.keys)
            addMenuEntry(shown, key);
    }
    m_pageView->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char* key : kPageMenuKeys)
        addMenuEntry(m_pageView, key);
}

void ViewerWindow::updateMenus() {
    for (auto entry = m_menuActions.cbegin(); entry != m_menuActions.cend(); ++entry) {
        const QAction* button = m_actions.value(GoverningButton(entry.key()));
        if (!button)
            continue;
        entry.value()->setVisible(button->isVisible());
        entry.value()->setEnabled(button->isEnabled());
    }
    // Print at once tells where it prints and how much.
    const std::string tip =
        PrintAtOnceText(ViewerPrinterName(m_services.printers), m_controller.document().pageCount());
    m_actions.value(QStringLiteral("imprime"))
        ->setToolTip(QStringLiteral("%1 (%2)").arg(
            FromReportText(tip), FirstKey(QStringLiteral("imprime")).toString(QKeySequence::NativeText)));
}

void ViewerWindow::applyOptionLetters() {
    const ToolbarSet hidden =
        HiddenToolbarButtons(m_startup.commandLine.options, m_startup.commandLine.editAllowed);
    for (const ToolbarButton& button : ToolbarButtons())
        if (hidden.test(static_cast<std::size_t>(button.number)))
            m_actions.value(QLatin1String(button.key))->setVisible(false);
}

void ViewerWindow::updateToolbar() {
    const ReportDocument& document = m_controller.document();
    const ReportHeader& header = document.header();
    const ToolbarSet enabled = EnabledToolbarButtons(
        m_controller.hasReport(), document.pageCount(),
        {header.printAllowed, header.sendAllowed, header.saveAllowed, header.exportAllowed});
    for (const ToolbarButton& button : ToolbarButtons())
        if (!button.separator)
            m_actions.value(QLatin1String(button.key))
                ->setEnabled(enabled.test(static_cast<std::size_t>(button.number)));
    m_zoomBox->setEnabled(enabled.test(kZoomBoxPlaceholder));
    // The page box goes with the go-to button.
    m_pageBoxAction->setVisible(m_actions.value(QLatin1String("ir"))->isVisible());
    m_pageBox->setEnabled(m_controller.hasReport());
    updatePageBox();
    updateMenus();
}

OpenOutcome ViewerWindow::openInitialReport() {
    const CommandLine& line = m_startup.commandLine;
    if (line.documentPath.empty())
        return OpenOutcome::NothingShown;
    m_fileActions.setGivenName(line.documentPath);
    const OpenOutcome outcome = m_controller.open(line.documentPath, line.displayName, false, m_loadHooks);
    if (outcome == OpenOutcome::Shown) {
        m_recentFiles->opened(FromReportText(line.documentPath));
        restoreRememberedZoom();
    }
    return outcome;
}

OpenOutcome ViewerWindow::openPreview(const std::string& path) {
    m_fileActions.setGivenName(path);
    return m_controller.openInstead(path, path, m_loadHooks);
}

bool ViewerWindow::actionAvailable(const QString& key) const {
    const QAction* action = m_actions.value(key);
    return action && action->isEnabled() && action->isVisible();
}

void ViewerWindow::runToolbarAction(const QString& key) {
    ++m_actionsRunning;
    dispatchToolbarAction(key);
    --m_actionsRunning;
    if (m_actionsRunning == 0)
        countPagesLater();
}

void ViewerWindow::dispatchToolbarAction(const QString& key) {
    // Every key a button, a shortcut or a command line option runs, and whether it needs a report open.
    struct Handler {
        const char* key;
        bool needsReport;
        void (*run)(ViewerWindow&);
    };
    static constexpr Handler kHandlers[] = {
        {"sendbymail", true, [](ViewerWindow& w) { w.m_fileActions.sendByMail(); }},
        {"findagain", true, [](ViewerWindow& w) { w.runFind(false); }},
        {"findprevious", true, [](ViewerWindow& w) { w.runFind(true); }},
        {"findtext", true, [](ViewerWindow& w) { w.m_findBar->open(); }},
        {"config", false, [](ViewerWindow& w) { w.configure(); }},
        {"columns", false, [](ViewerWindow& w) { w.showColumnGuide(); }},
        {"edit", false, [](ViewerWindow& w) { w.editReport(); }},
        {"about", false, [](ViewerWindow& w) { w.showAbout(); }},
        {"printsetup", true,
         [](ViewerWindow& w) { PrintWithDialog(w.m_controller, w, w.m_dialogs, w.m_services.printers, &w); }},
        {"acerca", true, [](ViewerWindow& w) { w.m_controller.zoomStep(true); }},
        {"aleja", true, [](ViewerWindow& w) { w.m_controller.zoomStep(false); }},
        {"salir", false, [](ViewerWindow& w) { w.close(); }},
        {"exportar", true, [](ViewerWindow& w) { w.m_fileActions.exportReport(); }},
        {"abrir", false, [](ViewerWindow& w) { w.openFile(); }},
        {"salvar", true, [](ViewerWindow& w) { w.m_fileActions.saveReport(); }},
        {"imprime", true,
         [](ViewerWindow& w) {
             PrintWholeReport(w.m_controller, w, w.m_dialogs, w.m_services.printers, &w);
         }},
        {"for01", true, [](ViewerWindow& w) { w.m_controller.nextPage(); }},
        {"for02", true, [](ViewerWindow& w) { w.m_controller.lastPage(); }},
        {"ir", true, [](ViewerWindow& w) { w.m_controller.goToPage(); }},
        {"back02", true, [](ViewerWindow& w) { w.m_controller.previousPage(); }},
        {"back01", true, [](ViewerWindow& w) { w.m_controller.firstPage(); }},
    };
    m_controller.beginToolbarAction();
    repaint();
    const auto* handler =
        std::find_if(std::begin(kHandlers), std::end(kHandlers),
                     [&key](const Handler& candidate) { return key == QLatin1String(candidate.key); });
    if (handler == std::end(kHandlers) || (handler->needsReport && !m_controller.hasReport()))
        return;
    handler->run(*this);
    updateToolbar();
}

void ViewerWindow::zoomBoxChosen() {
    m_controller.beginToolbarAction();
    if (!m_controller.hasReport())
        return;
    const QString text = m_zoomBox->currentText().trimmed();
    for (const auto& [fit, message] :
         {std::pair{ZoomFit::Width, Msg::FitWidth}, std::pair{ZoomFit::Page, Msg::FitPage}})
        if (text == MessageText(message)) {
            chooseFit(fit);
            return;
        }
    // Return on an entry's text comes both as an activation and from the line: the zoom changes once.
    if (m_fit == ZoomFit::None && text == zoomBoxText(m_controller.zoom()))
        return;
    const std::optional<double> factor = ZoomFromTypedText(ToCoreText(text));
    if (!factor) {
        // Refused: the box shows the zoom in force again and its list stays as it was.
        m_zoomBox->setCurrentText(zoomBoxText(m_controller.zoom()));
        statusBar()->showMessage(MessageText(Msg::ZoomNotChangedTypeWhole), kRefusalShownMs);
        return;
    }
    // The keys page and scroll again once a zoom is taken; a refused one leaves the box to retype.
    m_pageView->setFocus();
    m_controller.zoomTo(*factor);
}

void ViewerWindow::chooseFit(ZoomFit fit) {
    m_controller.beginToolbarAction();
    if (!m_controller.hasReport())
        return;
    m_fit = fit;
    m_pageView->setFocus();
    applyFit();
}

void ViewerWindow::applyFit() {
    if (!m_controller.hasReport())
        return;
    const QSize page = PagePixelSize(m_controller, 1);
    // The vertical bar and the page's shadow take their room beside a page that fits.
    const int margin = 8;
    const int barWidth = m_pageView->verticalBar()->sizeHint().width();
    const double factor = FitZoom(m_fit, page.width(), page.height(), m_pageView->width() - barWidth - margin,
                                  m_pageView->height() - margin);
    if (std::abs(factor - m_controller.zoom()) < 0.001 && m_zoomBox->currentText() == zoomBoxText(factor))
        return;
    m_applyingFit = true;
    m_controller.zoomTo(factor);
    m_applyingFit = false;
}

void ViewerWindow::zoomToActualSize() {
    if (!actionAvailable(QLatin1String("acerca")))
        return;
    m_controller.beginToolbarAction();
    m_controller.zoomTo(1);
}

void ViewerWindow::rememberZoom() const {
    // Without a report the zoom box shows no choice of the user's: the last one is kept.
    if (!m_controller.hasReport())
        return;
    QString value = QString::number(std::lround(m_controller.zoom() * 100));
    for (const auto& [fit, name] : kFitNames)
        if (m_fit == fit)
            value = QLatin1String(name);
    ViewerSettings().setValue(kZoomKey, value);
}

void ViewerWindow::restoreRememberedZoom() {
    const QString value = ViewerSettings().value(kZoomKey).toString();
    for (const auto& [fit, name] : kFitNames)
        if (value == QLatin1String(name)) {
            m_fit = fit;
            applyFit();
            return;
        }
    // Read as if typed, so that a value edited out of range is ignored.
    const std::optional<double> factor = ZoomFromTypedText(ToCoreText(value));
    if (factor && *factor != m_controller.zoom())
        m_controller.zoomTo(*factor);
}

QString ViewerWindow::zoomBoxText(double factor) const {
    if (m_fit != ZoomFit::None)
        return MessageText(m_fit == ZoomFit::Width ? Msg::FitWidth : Msg::FitPage);
    return FromReportText(ZoomBoxText(factor));
}

void ViewerWindow::turnPageByWheel(bool forward) {
    const QString key = QLatin1String(forward ? "for01" : "back02");
    if (!actionAvailable(key))
        return;
    const int before = m_controller.session().currentPage;
    runToolbarAction(key);
    if (!forward && m_controller.session().currentPage != before)
        m_pageView->verticalBar()->setValue(m_pageView->verticalBar()->maximum());
}

void ViewerWindow::countPagesLater() {
    if (m_controller.hasReport())
        m_pageCounting.start();
}

void ViewerWindow::findCountChanged() {
    const std::string position = m_controller.findPositionText();
    if (!position.empty())
        m_findBar->showPosition(position);
}

void ViewerWindow::resetSurface() {
    ResetScreenSurface(m_surface);
    m_findBar->clearResult();
}

void ViewerWindow::drawPage(int page) {
    m_drawn = DrawPageImage(m_controller, m_surface, page);
    m_pageView->setPage(m_drawn.image, m_drawn.links, m_drawn.origin, m_controller.zoom());
}

bool ViewerWindow::setZoom(double factor) {
    const QSize size = PagePixelSize(m_controller, factor);
    if (static_cast<qint64>(size.width()) * size.height() > kMaxPagePixels)
        return false;
    // Any zoom but the fit's own ends the fit.
    if (!m_applyingFit)
        m_fit = ZoomFit::None;
    m_zoomBox->setCurrentText(zoomBoxText(factor));
    m_pageView->keepPointForZoom();
    m_pageView->clearPage();
    return true;
}

void ViewerWindow::resetScroll() {
    m_pageView->resetScroll();
}

void ViewerWindow::setStatusText(const std::string& text) {
    m_statusPanel->setText(FromReportText(text));
    m_statusPanel->repaint();
}

void ViewerWindow::passStatusLater() {
    m_statusPassing.start();
}

QString ViewerWindow::statusPanelText() const {
    return m_statusPanel->text();
}

void ViewerWindow::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ViewerWindow::setCaption(const std::string& caption) {
    setWindowTitle(FromReportText(caption));
}

void ViewerWindow::runFind(bool backward) {
    const FindRequest request = m_findBar->takeRequest(backward);
    if (request.text.empty()) {
        m_findBar->open();
        return;
    }
    ReportDocument& document = m_controller.document();
    WorkProgress progress(this);
    const FindResult result = m_controller.find(request, [&](int page) {
        return progress.step(page, document.pageCount(),
                             FromReportText(Message(Msg::SearchingPage) + " " + ToText(page) + " " +
                                            Message(Msg::PageOf) + " " + document.pageCountText()));
    });
    m_findBar->showResult(result, m_controller.findPositionText());
    m_findBar->show(); // F3 with the bar closed still tells how the find went
    if (result.outcome == FindOutcome::Found || result.outcome == FindOutcome::FoundAfterWrapping)
        m_pageView->scrollToShow(m_drawn.currentMatch);
    updatePageBox();
}

std::optional<ChosenFile> ViewerWindow::chooseFile(const FileQuestion& question) {
    if (!question.folder.empty())
        m_rememberedFolder = FromReportText(question.folder);
    if (m_fileChooser) {
        int filter = 1;
        const QString name = m_fileChooser(question.choice, &filter);
        return name.isEmpty() ? std::nullopt : std::optional<ChosenFile>({ToCoreText(name), filter});
    }
    const bool open = question.choice == FileChoice::Open;
    QFileDialog dialog(this, FromReportText(question.title), m_rememberedFolder,
                       DialogFilters(question.filters));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Overwriting is asked by the action itself, with the program's own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    m_rememberedFolder = dialog.directory().absolutePath();
    return ChosenFile{ToCoreText(dialog.selectedFiles().constFirst()),
                      static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1};
}

void ViewerWindow::withProgress(const std::function<void(const WorkStep& step)>& work) {
    WorkProgress box(this);
    work([&box](int done, int maximum, const std::string& label) {
        return box.step(done, maximum, FromReportText(label));
    });
}

std::optional<std::string> ViewerWindow::pagePicture(PictureFormat format, std::string& reason) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Bmp ? "BMP" : "PNG");
    if (!writer.write(m_drawn.image)) {
        reason = ToCoreText(writer.errorString());
        return std::nullopt;
    }
    return bytes.toStdString();
}

void ViewerWindow::showProgress(int done, int maximum) {
    m_progress->setRange(0, maximum);
    m_progress->setValue(done);
    m_progress->show();
}

void ViewerWindow::hideProgress() {
    m_progress->hide();
}

void ViewerWindow::openFile() {
    if (const std::optional<std::string> shown = m_fileActions.openFile())
        m_recentFiles->opened(FromReportText(*shown));
}

void ViewerWindow::openChosen(const QString& chosen) {
    if (m_fileActions.openChosen(ToCoreText(chosen)))
        m_recentFiles->opened(chosen);
}

std::optional<std::string> ViewerWindow::askPage() {
    if (m_pageOverride)
        return m_pageOverride();
    // Once the pages are counted, the dialog names their range in its title and holds the number to it.
    const int count = m_controller.document().pageCount();
    GoToPageDialog dialog(m_controller.session().currentPage, count > 0 ? count : PageIndex::kMaxPages, this);
    if (count > 0)
        dialog.setWindowTitle(QStringLiteral("%1 (1\u2013%2)").arg(MessageText(Msg::GoToPage)).arg(count));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ToCoreText(dialog.text());
}

void ViewerWindow::editReport() {
    const std::string title = Message(Msg::EditReportTitle);
    if (!m_startup.commandLine.editAllowed) {
        m_dialogs.showMessage(MessageIcon::Error, title, Message(Msg::EditingReportsNotAllowedIn));
        return;
    }
    if (!m_controller.hasReport()) {
        m_dialogs.showMessage(MessageIcon::Error, title, Message(Msg::NoReportToEditOpen));
        return;
    }
    const std::string editor = m_startup.settings.get("DEFAULT_EDITOR");
    // The user's own file when the report is that file as it is; otherwise the copy the viewer reads,
    // which the user must know goes when the viewer closes.
    const std::string& ownFile = m_controller.document().ownFilePath();
    const bool editsOwnFile = !ownFile.empty() && std::filesystem::is_regular_file(ownFile);
    const std::string path = editsOwnFile ? ownFile : m_controller.document().documentPath();
    if (!editsOwnFile)
        m_dialogs.showMessage(MessageIcon::Information, title,
                              Message(Msg::ReportPutTogetherFromOther) + "\n" + path);
    QStringList words = QProcess::splitCommand(FromReportText(editor));
    const std::string program = words.isEmpty() ? std::string() : ToCoreText(words.takeFirst());
    std::vector<std::string> arguments;
    for (const QString& word : words)
        arguments.push_back(ToCoreText(word));
    arguments.push_back(path);
    // A launcher that finds no program for the file, or an editor that needs a terminal, gives up at
    // once: the user must hear so instead of being told the report is open.
    setBusy(true);
    const EditorLaunch launch =
        program.empty() ? EditorLaunch{false, ""} : LaunchEditor(program, arguments, kEditorWatch);
    setBusy(false);
    if (!launch.started) {
        m_dialogs.showMessage(MessageIcon::Error, title,
                              Message(Msg::EditorCannotBeStarted) + ": " + editor +
                                  (launch.failure.empty() ? "" : " (" + launch.failure + ")"));
        return;
    }
    if (!m_dialogs.askYesNo(MessageIcon::Question, title, Message(Msg::ReportOpenInEditorSave)))
        return;
    if (m_controller.renderContext().execSeen &&
        m_dialogs.askYesNo(MessageIcon::Question, title, Message(Msg::ProgramsStartedExecCommandsOf)))
        m_controller.executedList().clear();
    resetScroll();
    m_controller.openInstead(path, m_startup.commandLine.displayName, m_loadHooks);
}

void ViewerWindow::configure() {
    // From the viewer the queue tab is off: nothing is previewed.
    ConfigurationDialog(
        ConfigurationServices{
            m_dialogs, m_services.processes, m_services.clock, m_services.printers, SettingsFile(), {}},
        this)
        .run();
}

void ViewerWindow::showColumnGuide() {
    if (!m_startup.commandLine.editAllowed || !m_controller.hasReport())
        return;
    DrawColumnGuide(m_controller, m_drawn);
    m_pageView->setPage(m_drawn.image, m_drawn.links, m_drawn.origin, m_controller.zoom());
}

void ViewerWindow::showAbout() {
    AboutBox about(this);
    about.exec();
}

void ViewerWindow::attachRecentFiles() {
    m_recentFiles = new RecentFilesMenu([this](const QString& path) { openChosen(path); }, this);
    // The Open button opens the dialog when clicked and lists the recent reports from its arrow.
    auto* toolbar = findChild<QToolBar*>();
    if (auto* open = qobject_cast<QToolButton*>(toolbar ? toolbar->widgetForAction(m_actions.value("abrir"))
                                                        : nullptr)) {
        open->setMenu(m_recentFiles);
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
    const QString file = DraggedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    openChosen(file);
}

void ViewerWindow::changeEvent(QEvent* event) {
    // The program's own drawings are inked in the palette's text colour: a switch between a light and
    // a dark palette, or to another icon theme, redraws them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange)
        refreshIcons();
    QMainWindow::changeEvent(event);
}

void ViewerWindow::refreshIcons() {
    for (const auto* actions : {&m_actions, &m_menuActions})
        for (auto it = actions->cbegin(); it != actions->cend(); ++it)
            if (const QIcon icon = ToolbarIcon(it.key()); !icon.isNull())
                it.value()->setIcon(icon);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    ViewerSettings().setValue(kGeometryKey, saveGeometry());
    rememberZoom();
    QMainWindow::closeEvent(event);
}

} // namespace tyx
