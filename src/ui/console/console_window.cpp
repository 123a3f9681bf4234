#include "ui/console/console_window.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/user_dialogs.h"
#include "platform/qt_text.h"
#include "server/console_status_text.h"
#include "startup/startup.h"
#include "ui/console/console_tray.h"
#include "ui/viewer/about_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tyx {

namespace {

constexpr const char* kTrayTip = "Tyx print server";
// The job list keeps this many lines; the job log file keeps them all.
constexpr int kShownJobs = 1000;

// Ends the event loop once it runs: a quit asked for before it has started would be lost. exit, not quit:
// quit first asks every window to close, and the console window refuses (it hides to the tray).
void QuitSoon() {
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

QPushButton* Button(Msg message, QWidget* parent) {
    return new QPushButton(MessageText(message), parent);
}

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

ConsoleWindow::ConsoleWindow(const StartupState& state, PrintServer& server,
                             ConfigurationServices configuration)
    : m_state(state), m_server(server), m_configuration(std::move(configuration)) {
    buildControls();
    m_server.setWindowActions({[this] { shutDown("SHUTDOWN"); }, [this] { hide(); }, [this] { restore(); }});
    m_server.setObserver(this);
    statusChanged(m_server.status());
    queueChanged();
}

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

    auto* lists = new QSplitter(Qt::Vertical, central);
    lists->addWidget(buildHeldList());
    lists->addWidget(buildJobList());
    layout->addWidget(lists, 1);
    setCentralWidget(central);
    resize(fontMetrics().averageCharWidth() * 140, fontMetrics().height() * 44);
    lists->setSizes({height() / 3, height() * 2 / 3});

    connect(m_emptyHeld, &QPushButton::clicked, this, [this] { empty(true); });
    connect(m_emptyReleased, &QPushButton::clicked, this, [this] { empty(false); });
    connect(configuration, &QPushButton::clicked, this, [this] { configure(); });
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
    auto* layout = new QVBoxLayout(frame);
    m_heldList = List({Msg::ColumnReport, Msg::ColumnWhy}, frame);
    m_heldList->setObjectName("heldReports");
    layout->addWidget(m_heldList);
    return frame;
}

QWidget* ConsoleWindow::buildJobList() {
    auto* frame = new QGroupBox(MessageText(Msg::JobsNewestFirst));
    auto* layout = new QVBoxLayout(frame);
    m_jobList = List({Msg::ColumnTime, Msg::ColumnResult, Msg::ColumnReport, Msg::ColumnFrom,
                      Msg::ColumnPrinter, Msg::ColumnPages, Msg::ColumnWhy},
                     frame);
    m_jobList->setObjectName("jobs");
    layout->addWidget(m_jobList);
    for (const JobRecord& record : m_server.jobHistory(PrintServer::kJobHistory))
        addJob(record, false);
    // Every column but the reason as wide as its texts; the reason takes the rest.
    for (int column = 0; column + 1 < m_jobList->columnCount(); ++column)
        m_jobList->resizeColumnToContents(column);
    return frame;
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
    m_heldList->clear();
    for (const HeldReport& report : m_server.heldReports())
        (new QTreeWidgetItem(m_heldList, {Text(report.name), Text(report.reason)}))
            ->setToolTip(1, Text(report.reason));
    m_heldList->resizeColumnToContents(0);
    showTrayState();
}

void ConsoleWindow::jobLogged(const JobRecord& record) {
    addJob(record, true);
    // Only the new row is measured: fitting the columns to all rows at every job cost more than printing
    // a one-page report.
    for (int column = 0; column + 1 < m_jobList->columnCount(); ++column) {
        const int wanted = m_jobList->sizeHintForIndex(m_jobList->model()->index(0, column)).width();
        if (wanted > m_jobList->columnWidth(column))
            m_jobList->setColumnWidth(column, wanted);
    }
}

void ConsoleWindow::addJob(const JobRecord& record, bool newest) {
    const QStringList columns{Text(DateText(record.time) + " " + TimeText(record.time)),
                              Text(JobResultWord(record.result)),
                              Text(record.name),
                              Text(record.origin),
                              Text(record.printer),
                              record.pages > 0 ? QString::number(record.pages) : QString(),
                              Text(record.reason)};
    auto* item = new QTreeWidgetItem(columns);
    item->setToolTip(columns.size() - 1, columns.back());
    if (record.result == JobResult::Held)
        item->setForeground(1, QBrush(Qt::darkRed));
    if (newest)
        m_jobList->insertTopLevelItem(0, item);
    else
        m_jobList->addTopLevelItem(item);
    while (m_jobList->topLevelItemCount() > kShownJobs)
        delete m_jobList->takeTopLevelItem(m_jobList->topLevelItemCount() - 1);
}

void ConsoleWindow::busyChanged(bool busy) {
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
    const std::size_t count = held ? m_server.heldCount() : m_server.releasedCount();
    const std::string question = Message(Msg::ReportsToDelete) + " " + std::to_string(count) + "\n\n" +
                                 Message(Msg::DeleteThemCannotBeUndone);
    if (count == 0 || !m_configuration.dialogs.askYesNo(MessageIcon::Question, Message(Msg::Empty), question))
        return;
    busyChanged(true);
    held ? m_server.emptyHeld() : m_server.emptyReleased();
    busyChanged(false);
}

void ConsoleWindow::configure() {
    if (m_server.beginConfiguration())
        m_configuration.dialogs.showMessage(MessageIcon::Information, Message(Msg::QueueClosed),
                                            Message(Msg::QueueClosedWhileConfigurationOpen));
    ConfigurationDialog dialog(m_server, m_configuration, this);
    dialog.run();
    m_server.endConfiguration();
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
    if (m_tray)
        hide();
    else
        askShutdown();
}

void ConsoleWindow::showTrayState() {
    if (!m_tray)
        return;
    const bool open = m_server.queueOpen();
    const TrayState state = !open                      ? TrayState::QueueClosed
                            : m_server.heldCount() > 0 ? TrayState::ReportsHeld
                                                       : TrayState::Running;
    const QString tip = QString(kTrayTip) + "\n" + statusBar()->currentMessage() + "\n" +
                        MessageText(Msg::Held) + " " + QString::number(m_server.heldCount()) + "  " +
                        MessageText(Msg::Released) + " " + QString::number(m_server.releasedCount());
    m_tray->show(state, open, tip);
}

bool ConsoleWindow::bringUp() {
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
    if (!hidden)
        show();
    if (const std::optional<StartFailure> failure = m_server.bringUp(hidden)) {
        m_configuration.dialogs.showMessage(MessageIcon::Error, failure->title, failure->text);
        return false;
    }
    return true;
}

} // namespace tyx
