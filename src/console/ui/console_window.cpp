/*
 * The print server's main window: the constructor wires the services, queue, report processor and
 * processing loop, builds the controls and hooks the loop's status, counts and busy listeners to
 * the widgets. bringUp must run next: it checks the queue folder and takes its lock, validates
 * TCP_ALLOW, starts the TCP receiver and sender and FTP polling, runs the startup commands and the
 * first pass. Every transfer and the poller get pause and resume hooks from a new holder of the
 * loop's processing gate, so processing stays off while any of them holds it. A queue folder
 * change reaches the queue, receiver and poller at once, while the sender is rebuilt on its next
 * forward.
 */
#include "console/ui/console_window.h"

#include "common/language.h"
#include "common/program_directory.h"
#include "common/user_dialogs.h"
#include "config/configuration_dialog.h"
#include "console/console_status_text.h"
#include "console/peer_allow_list.h"
#include "console/queue_arrival.h"
#include "console/tcp_settings.h"
#include "platform/qt_text.h"
#include "startup/startup.h"
#include "startup/temp_directory.h"
#include "viewer/about_box.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace tyx {

namespace {

constexpr const char* kTrayTip = "Tyx print server";

// Ends the event loop once it runs: a quit asked for before it has started would be lost.
void QuitSoon() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// A push button captioned with message text number message; the Qt parent owns and deletes it.
QPushButton* Button(int message, QWidget* parent) {
    return new QPushButton(MessageText(message), parent);
}

} // namespace

// m_services, m_queue, m_processor and m_loop take members declared before them in the header, so
// they depend on that declaration order to be constructed first.
ConsoleWindow::ConsoleWindow(const StartupState& state, UserDialogs& dialogs, std::string viewerProgram)
    : m_state(state), m_dialogs(dialogs),
      m_settings(state.settings), m_services{m_settings,     dialogs, m_printer, m_processes,
                                             m_shell,        m_clock, m_zip,     std::move(viewerProgram),
                                             TempDirectory()},
      m_queue(state.queuePath, ListedTypes::FromSettings(m_settings)), m_processor(m_queue, m_services),
      m_loop(m_queue, m_processor, m_timer1, windowActions()) {
    // The controls must exist first: the queue observer and showQueueOpen write to m_indicator and
    // m_openClose.
    buildControls();
    m_queue.setQueueOpenObserver([this](bool open) { showQueueOpen(open); });
    // Status text, held and released counts, and the busy cursor, in the order the loop's
    // listeners expect.
    m_loop.setListeners({[this](const std::string& text) { showStatus(text); },
                         [this](std::size_t held, std::size_t released) {
                             m_held->setText(QString::number(held));
                             m_released->setText(QString::number(released));
                         },
                         [this](bool busy) { setBusy(busy); }});
    // A report held for a reason needs someone's attention, also when the console runs hidden on a
    // server: the reason goes to the log (the journal under systemd) too.
    m_processor.setStatusListener([this](const std::string& text) {
        showStatus(text);
        qInfo().noquote() << QString::fromStdString(text);
    });
    showStatus(ConsoleStatusText(state));
}

// Pops the wait cursor a shutdown or a startup Shutdown left pushed.
ConsoleWindow::~ConsoleWindow() {
    setBusy(false);
}

// Quit is queued, so an AUTOEXEC.CMD shutdown before the event loop starts still ends the program.
WindowActions ConsoleWindow::windowActions() {
    return {QuitSoon, [this] { hide(); }, [this] { restore(); }};
}

void ConsoleWindow::buildControls() {
    setWindowTitle(MessageText(73));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* frame1 = new QGroupBox(MessageText(74), central);
    auto* counts = new QGridLayout(frame1);
    m_held = new QLabel("0", frame1);
    m_released = new QLabel("0", frame1);
    QPushButton* emptyHeld = Button(77, frame1);
    QPushButton* emptyReleased = Button(77, frame1);
    counts->addWidget(new QLabel(MessageText(75), frame1), 0, 0);
    counts->addWidget(m_held, 0, 1);
    counts->addWidget(emptyHeld, 0, 2);
    counts->addWidget(new QLabel(MessageText(76), frame1), 1, 0);
    counts->addWidget(m_released, 1, 1);
    counts->addWidget(emptyReleased, 1, 2);
    QPushButton* configuration = Button(78, frame1);
    counts->addWidget(configuration, 2, 0, 1, 3);
    layout->addWidget(frame1);

    auto* frame2 = new QGroupBox(MessageText(79), central);
    auto* state = new QGridLayout(frame2);
    m_indicator = new QLabel(frame2);
    m_indicator->setFixedSize(24, 24);
    m_openClose = Button(80, frame2);
    state->addWidget(m_indicator, 0, 0);
    state->addWidget(m_openClose, 0, 1);
    layout->addWidget(frame2);

    QPushButton* viewer = Button(82, central);
    QPushButton* about = Button(83, central);
    QPushButton* minimize = Button(84, central);
    QPushButton* shutdown = Button(85, central);
    for (QPushButton* button : {viewer, about, minimize, shutdown})
        layout->addWidget(button);
    setCentralWidget(central);
    // Wide enough for the caption and the longest status texts of a pass.
    setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    // Starts as closed; the queue observer corrects it when the queue opens.
    showQueueOpen(false);

    // The emptying runs synchronously, so the wait cursor shows for exactly its length.
    connect(emptyHeld, &QPushButton::clicked, this, [this] {
        setBusy(true);
        m_queue.emptyHeld();
        setBusy(false);
    });
    connect(emptyReleased, &QPushButton::clicked, this, [this] {
        setBusy(true);
        m_queue.emptyReleased();
        setBusy(false);
    });
    connect(configuration, &QPushButton::clicked, this, [this] { configure(); });
    connect(m_openClose, &QPushButton::clicked, this, [this] { toggleQueue(); });
    connect(viewer, &QPushButton::clicked, this,
            [this] { m_processes.startDetached(m_services.viewerProgram, {}); });
    connect(about, &QPushButton::clicked, this, [this] { AboutBox(this).exec(); });
    connect(minimize, &QPushButton::clicked, this, [this] { hide(); });
    connect(shutdown, &QPushButton::clicked, this, [this] { askShutdown(); });
}

void ConsoleWindow::showQueueOpen(bool open) {
    // The classic palette's light green (10) and light red (12).
    m_indicator->setStyleSheet(open ? "background-color: #00ff00; border: 1px solid black;"
                                    : "background-color: #ff0000; border: 1px solid black;");
    // The caption names the opposite action of the current state.
    m_openClose->setText(MessageText(open ? 81 : 80));
}

void ConsoleWindow::showStatus(const std::string& text) {
    statusBar()->showMessage(QString::fromStdString(text));
}

void ConsoleWindow::setBusy(bool busy) {
    // The guard keeps Qt's override cursor stack balanced: each setOverrideCursor needs one
    // restoreOverrideCursor, and a second setBusy(true) would push a cursor that no later
    // setBusy(false) pops.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ConsoleWindow::toggleQueue() {
    m_queue.setQueueOpen(!m_queue.QueueOpen());
}

void ConsoleWindow::configure() {
    // An open queue is closed, with a warning, before the dialog can change its folder or
    // settings; it is not reopened afterwards.
    if (m_queue.QueueOpen()) {
        m_dialogs.showMessage(MessageIcon::Warning, Message(87), Message(86));
        m_queue.setQueueOpen(false);
    }
    ConfigurationDialog dialog(*this, {m_dialogs, m_processes, m_clock, ProgramDirectory()}, this);
    dialog.run();
    // QuitSoon queues the quit, so the dialog is fully unwound before the event loop ends.
    if (dialog.programMustEnd())
        QuitSoon();
}

void ConsoleWindow::setQueueDirectory(const std::string& path) {
    // m_receiver and m_poller exist only once bringUp has made them; the sender follows lazily in
    // forward.
    m_queue.setPath(path);
    m_receiver->setQueueDirectory(path);
    m_poller->setQueueDirectory(path);
}

void ConsoleWindow::connectFtp(const ConnectionFile& connection, int pollSeconds) {
    m_poller->setConnection(connection);
    m_poller->setCheckEvery(pollSeconds);
}

void ConsoleWindow::askShutdown() {
    if (!m_dialogs.askYesNo(MessageIcon::Question, Message(85), Message(88)))
        return;
    // The wait cursor stays on until the destructor pops it.
    setBusy(true);
    showStatus(Message(89));
    QuitSoon();
}

void ConsoleWindow::restore() {
    show();
    raise();
    activateWindow();
}

TransferHooks ConsoleWindow::transferHooks() {
    // A new gate holder per call: its resume ends only its own pause. The arrived hook is left
    // empty, so it does nothing.
    PauseHooks holder = m_loop.gate().newHolder();
    return {std::move(holder.pause), std::move(holder.resume),
            [this](const std::string& text) { showStatus(text); }};
}

void ConsoleWindow::forward(ForwardJob job) {
    if (m_senderDirectory != m_queue.path()) {
        // The queue folder was changed in the configuration; no forward runs while the loop calls here.
        m_sender = std::make_unique<QtTcpSender>(m_queue.path(), TcpSettings::From(m_settings).port,
                                                 transferHooks());
        m_senderDirectory = m_queue.path();
    }
    m_sender->start(std::move(job));
}

void ConsoleWindow::startPolling() {
    const TransferHooks transfer = transferHooks();
    // Poller and transfer share one holder's pause and resume; the poller runs a loop pass itself,
    // leaves its fourth hook empty and reads back the current status text.
    FtpPollerHooks hooks{transfer.pauseProcessing,
                         transfer.resumeProcessing,
                         [this] { m_loop.runPass(); },
                         {},
                         [this] { return statusBar()->currentMessage().toStdString(); },
                         transfer.showStatus};
    m_poller = std::make_unique<FtpPoller>(m_ftpClient, m_pollTimer, m_transferTimer, m_queue.path(),
                                           m_dialogs, std::move(hooks));
    if (m_state.connection)
        m_poller->setConnection(*m_state.connection);
    // The loop steers polling through these: is polling on, switch it on or off, is the poll timer
    // running, poll now.
    m_loop.setPoller({[this] { return m_poller->pollingOn(); },
                      [this](bool on) { on ? m_poller->resumePolling() : m_poller->pausePolling(); },
                      [this] { return m_pollTimer.isActive(); }, [this] { m_poller->pollNow(); }});
}

bool ConsoleWindow::bringUp() {
    if (!m_state.commandLine.trayIconOff && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
        m_tray->setToolTip(kTrayTip);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this] { restore(); });
        m_tray->show();
    }
    // A hidden start opens the queue at once; a visible start leaves it closed for the operator.
    if (m_state.commandLine.consoleStartHidden) {
        hide();
        m_queue.setQueueOpen(true);
    } else {
        show();
    }
    // The folder must exist before its lock can be taken; either failure ends bringUp before any
    // listener starts.
    if (!m_queue.confirmExists(m_dialogs))
        return false;
    m_queueLock = std::make_unique<QueueLock>(m_state.queuePath);
    if (!m_queueLock->held()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(92), m_queueLock->refusal());
        return false;
    }
    const TcpSettings tcp = TcpSettings::From(m_settings);
    // What a console ended during a receive or a download left; no transfer writes it any more.
    RemoveStaleParts(m_state.queuePath, std::chrono::seconds(tcp.idleSeconds));
    // An entry that allows nobody would leave the operator wondering why reports never arrive.
    if (const PeerAllowList allow(tcp.allow); !allow.refusedEntries().empty()) {
        // Only the first refused entry is shown.
        const std::string text = Message(351) + " " + allow.refusedEntries().front();
        m_dialogs.showMessage(MessageIcon::Error, Message(92), text);
        return false;
    }
    m_receiver = std::make_unique<QtTcpReceiver>(m_state.queuePath, tcp, transferHooks());
    if (!m_receiver->listen(tcp.port)) {
        m_dialogs.showMessage(MessageIcon::Error, Message(92), Message(93));
        return false;
    }
    // The sender is made after listening succeeds; its left copies are removed before the first
    // forward can run.
    m_sender = std::make_unique<QtTcpSender>(m_state.queuePath, tcp.port, transferHooks());
    m_sender->removeLeftCopies();
    m_senderDirectory = m_state.queuePath;
    // Forwards become possible only now that the sender exists.
    m_processor.setForwardHook([this](ForwardJob job) { forward(std::move(job)); });
    startPolling();
    setBusy(true);
    const auto status = [this](const std::string& text) { showStatus(text); };
    // A Shutdown from the startup commands skips the first pass and leaves the busy cursor for the
    // destructor.
    if (RunStartupCommands(m_queue, windowActions(), status) == CommandFileEnd::Shutdown)
        return true;
    m_loop.runPass();
    setBusy(false);
    return true;
}

} // namespace tyx
