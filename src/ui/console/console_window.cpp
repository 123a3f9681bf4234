/*
 * Builds the print server's console window and keeps it in step with the PrintServer. The window
 * registers itself as the server's observer, hands the server callbacks for shut down, hide and
 * restore, and answers its changes through statusChanged, queueChanged, jobLogged, busyChanged and
 * journal. queueChanged redraws the counts, the held-report list, the where line and the tray's
 * state from the server. The job list grows one row at a time and keeps a parallel list of
 * records, so the filters can be applied again without asking the server. bringUp is called after
 * construction to create the tray, show the window unless it was started hidden, and start the
 * server. Closing only hides the window or asks to shut down; shutDown ends the event loop.
 */
#include "ui/console/console_window.h"

#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/user_dialogs.h"
#include "platform/qt_text.h"
#include "queue/tcp_settings.h"
#include "render/print_job.h"
#include "render/printer_service.h"
#include "server/console_status_text.h"
#include "startup/startup.h"
#include "ui/console/console_tray.h"
#include "ui/viewer/about_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tyx {

namespace {

// The first line of the tray tip, above the status line and the counts; it is a fixed text, not
// one of the messages.
constexpr const char* kTrayTip = "Tyx print server";
// The job list keeps this many lines; the job log file keeps them all.
constexpr int kShownJobs = 1000;

// Ends the event loop once it runs: a quit asked for before it has started would be lost. exit, not quit:
// quit first asks every window to close, and the console window refuses (it hides to the tray).
void QuitSoon() {
    // The call is queued on the application object, so it runs only when the event loop next
    // handles events.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

QPushButton* Button(Msg message, QWidget* parent) {
    return new QPushButton(MessageText(message), parent);
}

// Builds a flat list with one column per message and no selection; a caller that wants rows to be
// chosen turns selection back on, as the held list does.
QTreeWidget* List(const std::vector<Msg>& columns, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    QStringList headers;
    for (const Msg message : columns)
        headers << MessageText(message);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->header()->setStretchLastSection(true);
    return list;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Order matters: the controls exist before the server is hooked up, and the first statusChanged
// and queueChanged fill them from the server's present state.
ConsoleWindow::ConsoleWindow(const StartupState& state, PrintServer& server,
                             ConfigurationServices configuration)
    : m_state(state), m_server(server), m_configuration(std::move(configuration)) {
    buildControls();
    // The window actions are given in the order shut down, hide, restore; the shut-down one is
    // journalled with SHUTDOWN as the way it came.
    m_server.setWindowActions({[this] { shutDown("SHUTDOWN"); }, [this] { hide(); }, [this] { restore(); }});
    m_server.setObserver(this);
    statusChanged(m_server.status());
    queueChanged();
}

// Unhooks from the server so it calls nothing on a window that is going, and gives back the wait
// cursor if a busy spell is still on.
ConsoleWindow::~ConsoleWindow() {
    m_server.setObserver(nullptr);
    m_server.setWindowActions({});
    busyChanged(false);
}

void ConsoleWindow::buildControls() {
    setWindowTitle(MessageText(Msg::TyxPrintServer));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* frame1 = new QGroupBox(MessageText(Msg::ReportsInQueue), central);
    auto* counts = new QGridLayout(frame1);
    m_held = new QLabel("0", frame1);
    m_released = new QLabel("0", frame1);
    m_emptyHeld = Button(Msg::Empty, frame1);
    m_emptyReleased = Button(Msg::Empty, frame1);
    counts->addWidget(new QLabel(MessageText(Msg::Held), frame1), 0, 0);
    counts->addWidget(m_held, 0, 1);
    counts->addWidget(m_emptyHeld, 0, 2);
    counts->addWidget(new QLabel(MessageText(Msg::Released), frame1), 1, 0);
    counts->addWidget(m_released, 1, 1);
    counts->addWidget(m_emptyReleased, 1, 2);
    QPushButton* configuration = Button(Msg::Configuration, frame1);
    counts->addWidget(configuration, 2, 0, 1, 3);
    top->addWidget(frame1);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    auto* frame2 = new QGroupBox(MessageText(Msg::QueueState), central);
    auto* state = new QGridLayout(frame2);
    m_indicator = new QLabel(frame2);
    m_indicator->setFixedSize(24, 24);
    m_openClose = Button(Msg::OpenQueue, frame2);
    state->addWidget(m_indicator, 0, 0);
    state->addWidget(m_openClose, 0, 1);
    right->addWidget(frame2);
    auto* buttons = new QGridLayout;
    QPushButton* viewer = Button(Msg::StartViewer, central);
    QPushButton* about = Button(Msg::About, central);
    QPushButton* minimize = Button(Msg::Minimize, central);
    QPushButton* shutdown = Button(Msg::ShutDown, central);
    buttons->addWidget(viewer, 0, 0);
    buttons->addWidget(about, 0, 1);
    buttons->addWidget(minimize, 1, 0);
    buttons->addWidget(shutdown, 1, 1);
    right->addLayout(buttons);

    layout->addWidget(buildWhereLine());
    auto* lists = new QSplitter(Qt::Vertical, central);
    lists->addWidget(buildHeldList());
    lists->addWidget(buildJobList());
    layout->addWidget(lists, 1);
    setCentralWidget(central);
    // The size follows the font: about 140 average characters wide and 44 lines high. The splitter
    // then gives the held list a third of the height and the job list two thirds.
    resize(fontMetrics().averageCharWidth() * 140, fontMetrics().height() * 44);
    lists->setSizes({height() / 3, height() * 2 / 3});

    connect(m_emptyHeld, &QPushButton::clicked, this, [this] { empty(true); });
    connect(m_emptyReleased, &QPushButton::clicked, this, [this] { empty(false); });
    connect(configuration, &QPushButton::clicked, this, [this] { configure(); });
    // The button flips the queue from whatever state the server reports now; the button's label is
    // set in queueChanged.
    connect(m_openClose, &QPushButton::clicked, this,
            [this] { m_server.setQueueOpen(!m_server.queueOpen()); });
    connect(viewer, &QPushButton::clicked, this, [this] {
        if (!m_server.startViewer())
            m_configuration.dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                                Message(Msg::ReportViewerCannotBeStarted));
    });
    connect(about, &QPushButton::clicked, this, [this] { AboutBox(this).exec(); });
    connect(minimize, &QPushButton::clicked, this, [this] { hide(); });
    connect(shutdown, &QPushButton::clicked, this, [this] { askShutdown(); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { OpenHelp(this); });
}

QWidget* ConsoleWindow::buildHeldList() {
    auto* frame = new QGroupBox(MessageText(Msg::HeldReportsAndWhy));
    auto* layout = new QHBoxLayout(frame);
    m_heldList = List({Msg::ColumnReport, Msg::ColumnWhy}, frame);
    m_heldList->setObjectName("heldReports");
    m_heldList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_heldList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_heldList, 1);
    auto* buttons = new QVBoxLayout;
    m_release = Button(Msg::Release, frame);
    m_open = Button(Msg::Open, frame);
    m_delete = Button(Msg::Delete, frame);
    m_release->setObjectName("releaseHeld");
    m_open->setObjectName("openHeld");
    m_delete->setObjectName("deleteHeld");
    for (QPushButton* button : {m_release, m_open, m_delete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_heldList, &QTreeWidget::itemSelectionChanged, this, [this] { heldChosen(); });
    connect(m_heldList, &QTreeWidget::itemDoubleClicked, this, [this] { openHeld(); });
    connect(m_release, &QPushButton::clicked, this, [this] { releaseHeld(); });
    connect(m_open, &QPushButton::clicked, this, [this] { openHeld(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteHeld(); });
    // A right click first makes the row under the pointer the chosen one, so the menu acts on what
    // was clicked. On empty space the earlier choice stays, and with nothing chosen no menu
    // appears.
    connect(m_heldList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = m_heldList->itemAt(at))
            m_heldList->setCurrentItem(item);
        if (chosenHeld().empty())
            return;
        QMenu menu(this);
        connect(menu.addAction(MessageText(Msg::Release)), &QAction::triggered, this,
                [this] { releaseHeld(); });
        connect(menu.addAction(MessageText(Msg::Open)), &QAction::triggered, this, [this] { openHeld(); });
        connect(menu.addAction(MessageText(Msg::Delete)), &QAction::triggered, this,
                [this] { deleteHeld(); });
        // exec blocks until the menu closes, so the menu on the stack lives as long as its actions
        // can be triggered.
        menu.exec(m_heldList->viewport()->mapToGlobal(at));
    });
    // Starts with the three buttons disabled, since nothing is chosen yet.
    heldChosen();
    return frame;
}

QWidget* ConsoleWindow::buildJobList() {
    auto* frame = new QGroupBox(MessageText(Msg::JobsNewestFirst));
    auto* layout = new QVBoxLayout(frame);
    m_jobList = List({Msg::ColumnTime, Msg::ColumnResult, Msg::ColumnReport, Msg::ColumnFrom,
                      Msg::ColumnPrinter, Msg::ColumnPages, Msg::ColumnWhy},
                     frame);
    m_jobList->setObjectName("jobs");
    auto* filters = new QHBoxLayout;
    m_resultFilter = new QComboBox(frame);
    m_resultFilter->setObjectName("jobResult");
    m_resultFilter->addItem(MessageText(Msg::AllResults));
    // Each result's word is both the shown text and the item's data. The first item, all results,
    // has no data, so jobFilter reads an empty result text for it.
    for (const JobResult result : kJobResults)
        m_resultFilter->addItem(Text(JobResultWord(result)), Text(JobResultWord(result)));
    m_search = new QLineEdit(frame);
    m_search->setObjectName("jobSearch");
    m_search->setPlaceholderText(MessageText(Msg::SearchReportNames));
    m_search->setClearButtonEnabled(true);
    filters->addWidget(m_resultFilter);
    filters->addWidget(m_search, 1);
    layout->addLayout(filters);
    layout->addWidget(m_jobList);
    connect(m_resultFilter, &QComboBox::currentIndexChanged, this, [this] { filterJobs(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { filterJobs(); });
    // Each history record is appended at the bottom, so the history must come newest first for the
    // list to read as its title says.
    for (const JobRecord& record : m_server.jobHistory(PrintServer::kJobHistory))
        addJob(record, false);
    // Every column but the reason as wide as its texts; the reason takes the rest.
    for (int column = 0; column + 1 < m_jobList->columnCount(); ++column)
        m_jobList->resizeColumnToContents(column);
    return frame;
}

QLabel* ConsoleWindow::buildWhereLine() {
    m_where = new QLabel;
    m_where->setObjectName("serverPlace");
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Asked once: the printer system may be slow to answer, and the line is shown again at every change.
    m_printer = Text(m_configuration.printers.defaultPrinter());
    return m_where;
}

// The configuration may move the queue folder or the port; the line follows.
void ConsoleWindow::showWhere() {
    QString text = MessageText(Msg::QueueFolder) + " " + Text(m_server.queueDirectory()) + "    " +
                   MessageText(Msg::TcpPortLabel) + " " +
                   QString::number(TcpSettings::from(m_server.settings()).port);
    // Without a default printer the printer part is left out of the line.
    if (!m_printer.isEmpty())
        text += "    " + MessageText(Msg::Printer) + " " + m_printer;
    m_where->setText(text);
}

void ConsoleWindow::statusChanged(const std::string& text) {
    statusBar()->showMessage(Text(text));
    showTrayState();
}

void ConsoleWindow::queueChanged() {
    const bool open = m_server.queueOpen();
    // The classic palette's light green (10) and light red (12).
    m_indicator->setStyleSheet(open ? "background-color: #00ff00; border: 1px solid black;"
                                    : "background-color: #ff0000; border: 1px solid black;");
    m_openClose->setText(MessageText(open ? Msg::CloseQueue : Msg::OpenQueue));
    m_held->setText(QString::number(m_server.heldCount()));
    m_released->setText(QString::number(m_server.releasedCount()));
    m_emptyHeld->setEnabled(m_server.heldCount() > 0);
    m_emptyReleased->setEnabled(m_server.releasedCount() > 0);
    showWhere();
    // The chosen report stays chosen while it is held: the list is read again at every change of the folder.
    const std::string chosen = chosenHeld();
    m_heldList->clear();
    for (const HeldReport& report : m_server.heldReports()) {
        // The reason also goes into the tip, since a long one may be cut off in its column.
        auto* item = new QTreeWidgetItem(m_heldList, {Text(report.name), Text(report.reason)});
        item->setToolTip(1, Text(report.reason));
        // Matching is by name, because clear() dropped the earlier selection along with the rows.
        if (report.name == chosen)
            m_heldList->setCurrentItem(item);
    }
    // Only the name column is fitted; the reason column stretches into the rest.
    m_heldList->resizeColumnToContents(0);
    // Rebuilding can lose the choice, for example when the report was released or deleted, so the
    // buttons are set again.
    heldChosen();
    showTrayState();
}

void ConsoleWindow::jobLogged(const JobRecord& record) {
    addJob(record, true);
    // Hidden, the window would keep a held report from anyone's sight until somebody looked.
    if (record.result == JobResult::Held && m_tray && !isVisible())
        m_tray->notify(MessageText(Msg::ReportHeld), Text(record.name + "\n" + record.reason));
    // Only the new row is measured: fitting the columns to all rows at every job cost more than printing
    // a one-page report.
    for (int column = 0; column + 1 < m_jobList->columnCount(); ++column) {
        // Row 0 is the new row, because addJob with newest set inserts at the top. This loop only
        // ever widens a column.
        const int wanted = m_jobList->sizeHintForIndex(m_jobList->model()->index(0, column)).width();
        if (wanted > m_jobList->columnWidth(column))
            m_jobList->setColumnWidth(column, wanted);
    }
}

void ConsoleWindow::addJob(const JobRecord& record, bool newest) {
    // The printer column joins the printer and its job number through PrinterWithJobText; a page
    // count of zero or less leaves Pages empty.
    const QStringList columns{Text(DateText(record.time) + " " + TimeText(record.time)),
                              Text(JobResultWord(record.result)),
                              Text(record.name),
                              Text(record.origin),
                              Text(PrinterWithJobText(record.printer, record.printerJob, Message(Msg::Job))),
                              record.pages > 0 ? QString::number(record.pages) : QString(),
                              Text(record.reason)};
    auto* item = new QTreeWidgetItem(columns);
    // The tip goes on the last column, the reason.
    item->setToolTip(columns.size() - 1, columns.back());
    if (record.result == JobResult::Held)
        item->setForeground(1, QBrush(Qt::darkRed));
    // m_jobs must stay in the list's row order, since filterJobs pairs row i with m_jobs[i]. A row
    // put at the top goes to the front, and a row put at the end goes to the back.
    if (newest) {
        m_jobList->insertTopLevelItem(0, item);
        m_jobs.push_front(record);
    } else {
        m_jobList->addTopLevelItem(item);
        m_jobs.push_back(record);
    }
    item->setHidden(!jobFilter().matches(record));
    // Past kShownJobs the oldest, bottom rows go together with their records. For example, the
    // 1001st job added at the top drops row 1000 and the last record.
    while (m_jobList->topLevelItemCount() > kShownJobs) {
        delete m_jobList->takeTopLevelItem(m_jobList->topLevelItemCount() - 1);
        m_jobs.pop_back();
    }
}

JobFilter ConsoleWindow::jobFilter() const {
    JobFilter filter;
    // The all-results entry has no data, so its result comes out as an empty text; the search text
    // is taken as typed.
    filter.result = m_resultFilter->currentData().toString().toStdString();
    filter.name = m_search->text().toStdString();
    return filter;
}

void ConsoleWindow::filterJobs() {
    const JobFilter filter = jobFilter();
    // Rows are hidden rather than removed, so clearing the filter shows every kept row again.
    for (int row = 0; row < m_jobList->topLevelItemCount(); ++row)
        m_jobList->topLevelItem(row)->setHidden(!filter.matches(m_jobs[static_cast<std::size_t>(row)]));
}

std::string ConsoleWindow::chosenHeld() const {
    const QList<QTreeWidgetItem*> chosen = m_heldList->selectedItems();
    // The held list allows one choice, so the first selected row is that choice. Its first column
    // is the report's name, and an empty name means nothing is chosen.
    return chosen.isEmpty() ? std::string() : chosen.front()->text(0).toStdString();
}

void ConsoleWindow::heldChosen() {
    const bool chosen = !chosenHeld().empty();
    for (QPushButton* button : {m_release, m_open, m_delete})
        button->setEnabled(chosen);
}

void ConsoleWindow::releaseHeld() {
    if (const std::string name = chosenHeld(); !name.empty())
        m_server.act(ServerAction::Release, name, "window");
}

// As the configuration's Preview: the viewer shows the held report where it lies, with the server's
// settings.
void ConsoleWindow::openHeld() {
    const std::string name = chosenHeld();
    // Nothing happens when no report is chosen, when no preview function is set, or while an FTP
    // transfer is under way.
    if (name.empty() || !m_configuration.preview || m_server.ftpTransferBusy())
        return;
    // The path is the queue folder joined with the report's name.
    m_configuration.preview(m_server.settings(), JoinPath(m_server.queueDirectory(), name));
}

void ConsoleWindow::deleteHeld() {
    const std::string name = chosenHeld();
    // Asks first, showing the report's name above the warning; answering No leaves the report in
    // place.
    if (name.empty() ||
        !m_configuration.dialogs.askYesNo(MessageIcon::Question, Message(Msg::Delete),
                                          name + "\n\n" + Message(Msg::DeleteThisReportCannotBeUndone)))
        return;
    m_server.act(ServerAction::Delete, name, "window");
}

void ConsoleWindow::busyChanged(bool busy) {
    // A repeated call with the same value does nothing, so the override cursor is set once and
    // restored once. Qt stacks override cursors, and an unmatched set would leave the wait cursor
    // up.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ConsoleWindow::journal(const std::string& line) {
    // A server runs hidden or without a display: its problems go to the system's log (the journal
    // under systemd) too.
    qInfo().noquote() << Text(line);
}

void ConsoleWindow::empty(bool held) {
    // The count is read before asking and is shown in the question. When that part of the queue is
    // empty, for example zero held reports, nothing is asked and nothing is deleted.
    const std::size_t count = held ? m_server.heldCount() : m_server.releasedCount();
    const std::string question = Message(Msg::ReportsToDelete) + " " + std::to_string(count) + "\n\n" +
                                 Message(Msg::DeleteThemCannotBeUndone);
    if (count == 0 || !m_configuration.dialogs.askYesNo(MessageIcon::Question, Message(Msg::Empty), question))
        return;
    busyChanged(true);
    // Held reports are emptied through act and released ones through emptyReleased; the wait
    // cursor covers either.
    if (held)
        m_server.act(ServerAction::EmptyHeld, "", "window");
    else
        m_server.emptyReleased();
    busyChanged(false);
}

void ConsoleWindow::configure() {
    // When beginConfiguration returns true the queue has been closed for the dialog, and the
    // operator is told. endConfiguration is called whatever the dialog did.
    if (m_server.beginConfiguration())
        m_configuration.dialogs.showMessage(MessageIcon::Information, Message(Msg::QueueClosed),
                                            Message(Msg::QueueClosedWhileConfigurationOpen));
    ConfigurationDialog dialog(m_server, m_configuration, this);
    dialog.run();
    m_server.endConfiguration();
    // When the dialog says the program must end, the quit is queued so that it runs after this
    // call has returned.
    if (dialog.programMustEnd())
        QuitSoon();
}

void ConsoleWindow::askShutdown() {
    if (!m_configuration.dialogs.askYesNo(MessageIcon::Question, Message(Msg::ShutDown),
                                          Message(Msg::ShutDownPrintServer)))
        return;
    shutDown(Message(Msg::ShutDown));
}

void ConsoleWindow::shutDown(const std::string& how) {
    // A second call, such as the tray's shut down while one is already under way, does nothing.
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    journal(Message(Msg::PrintServerShutDown) + " " + how);
    busyChanged(true);
    statusChanged(Message(Msg::ShuttingDown));
    // The tray icon and the window go while the event loop still runs, so the desktop sees them go and
    // nothing of them is left to take down once the loop has ended.
    if (m_tray)
        m_tray->remove();
    // close() is accepted because m_shuttingDown is now set (see closeEvent).
    close();
    QuitSoon();
}

void ConsoleWindow::restore() {
    show();
    raise();
    activateWindow();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (m_shuttingDown) {
        event->accept();
        return;
    }
    // The server goes on while its window is away; only Shut down ends it.
    event->ignore();
    // With a tray the window just hides. Without one there is nothing to bring it back, so closing
    // means asking to shut down.
    if (m_tray)
        hide();
    else
        askShutdown();
}

void ConsoleWindow::showTrayState() {
    if (!m_tray)
        return;
    const bool open = m_server.queueOpen();
    // Worst first: a closed queue shows red whatever is held, and an open queue with held reports
    // shows amber.
    const TrayState state = !open                      ? TrayState::QueueClosed
                            : m_server.heldCount() > 0 ? TrayState::ReportsHeld
                                                       : TrayState::Running;
    // The tip reads the status bar's current message, so this must run after statusChanged has set
    // that message.
    const QString tip = QString(kTrayTip) + "\n" + statusBar()->currentMessage() + "\n" +
                        MessageText(Msg::Held) + " " + QString::number(m_server.heldCount()) + "  " +
                        MessageText(Msg::Released) + " " + QString::number(m_server.releasedCount());
    m_tray->show(state, open, tip);
}

bool ConsoleWindow::bringUp() {
    // There is no tray when the command line turns it off or the desktop has none; closing the
    // window then asks to shut down.
    if (!m_state.commandLine.trayIconOff && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray =
            new ConsoleTray({[this] { restore(); }, [this] { m_server.setQueueOpen(!m_server.queueOpen()); },
                             [this] {
                                 restore();
                                 askShutdown();
                             }},
                            this);
        showTrayState();
    }
    const bool hidden = m_state.commandLine.consoleStartHidden;
    // The tray is created before the server starts, so the first state changes reach it.
    if (!hidden)
        show();
    // On failure the server's title and text are shown in an error box and false is returned.
    if (const std::optional<StartFailure> failure = m_server.bringUp(hidden)) {
        m_configuration.dialogs.showMessage(MessageIcon::Error, failure->title, failure->text);
        return false;
    }
    return true;
}

} // namespace tyx
