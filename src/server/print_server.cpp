/*
 * Runs the console's print server. It holds the queue, report processor, processing loop, TCP
 * receiver and sender, FTP poller, job log and the status shown to an observer. The constructor
 * wires each component's callbacks back into this object. bringUp then checks the queue folder,
 * takes its lock, runs start-up commands, opens the TCP port and starts the loop. Arrival notes in
 * m_origins give each job log line its origin, and m_heldReasons keeps why held reports were held.
 * Most changes end in refreshCounts or a delayed scheduleRefresh that informs the observer.
 */
#include "server/print_server.h"

#include "common/call_if_set.h"
#include "common/files.h"
#include "common/language.h"
#include "common/text.h"
#include "common/timer.h"
#include "common/utf8_text.h"
#include "queue/queue_arrival.h"
#include "queue/queue_naming.h"
#include "queue/tcp_sender.h"
#include "queue/tcp_settings.h"
#include "report/report_preamble.h"
#include "server/console_status_text.h"
#include "startup/startup.h"
#include "transfer/ftp_poller.h"
#include "transfer/peer_allow_list.h"

#include <algorithm>

namespace tyx {

namespace {

// Byte cap handed both to PrintableText for each journal line and to ReadPreamble.
constexpr std::size_t kMaxJournalBytes = 2000;

JobResult ResultOf(ReportOutcome outcome) {
    switch (outcome) {
    case ReportOutcome::Deleted:
        return JobResult::Deleted;
    case ReportOutcome::Viewed:
        return JobResult::Viewed;
    case ReportOutcome::Forwarded:
        return JobResult::Forwarded;
    case ReportOutcome::Held:
        return JobResult::Held;
    // Every outcome not listed above is logged as printed.
    default:
        return JobResult::Printed;
    }
}

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

PrintServer::PrintServer(const StartupState& state, PrintServerServices services,
                         PrintServerFactories factories)
    : m_settings(state.settings), m_services(std::move(services)),
      m_factories(std::move(factories)), m_processorServices{m_settings,
                                                             m_notices,
                                                             m_services.printer,
                                                             m_services.processes,
                                                             m_services.shell,
                                                             m_services.clock,
                                                             m_services.zip,
                                                             m_services.viewerProgram,
                                                             m_services.tempDirectory},
      m_queue(state.queuePath, ListedTypes::fromSettings(m_settings)),
      m_processor(m_queue, m_processorServices), m_passTimer(m_factories.timer()),
      m_watchdogTimer(m_factories.timer()),
      m_loop(m_queue, m_processor, *m_passTimer, *m_watchdogTimer, windowActions()),
      m_pollTimer(m_factories.timer()), m_transferTimer(m_factories.timer()),
      m_refreshTimer(m_factories.timer()), m_resendTimer(m_factories.timer()), m_jobLog(state.queuePath),
      m_status(ConsoleStatusText(state)) {
    // Problems from the queue notices and from the processor become a status kept in view for a
    // while plus a journal line; poller notices are also counted as FTP failures.
    const auto problem = [this](const std::string& text) { tellProblem(text); };
    m_notices.setListener(problem);
    m_pollerNotices.setListener([this, problem](const std::string& text) {
        problem(text);
        ftpProblem(text);
    });
    m_processor.setStatusListener(problem);
    m_processor.setDisposalListener([this](const Disposal& disposal) { logDisposal(disposal); });
    // The processor asks which companion files a report may read, and the answer comes from the
    // arrival notes.
    m_processor.setCompanionsOf([this](const std::string& name) { return m_origins.companions(name); });
    m_queue.setQueueOpenObserver([this](bool open) { queueOpenChanged(open); });
    // The loop reports pass status, held and released counts, busy state and journal lines. Counts
    // it reports are taken as they are, without listing the folder again.
    m_loop.setListeners({[this](const LoopStatus& status) { passStatus(status); },
                         [this](std::size_t held, std::size_t released) {
                             m_heldCount = held;
                             m_releasedCount = released;
                             if (m_observer)
                                 m_observer->queueChanged();
                         },
                         [this](bool busy) { setBusy(busy); },
                         [this](const std::string& line) { journal(line); }});
    // A report the sender is still forwarding is one the loop passes over.
    m_loop.setPassedOver([this](const std::string& name) { return m_sender && m_sender->forwarding(name); });
    m_resendTimer->setFiredCallback([this] { resendNotSent(); });
    m_refreshTimer->setInterval(kRefreshDelayMs);
    // The timer stops itself when it fires. As a result, scheduleRefresh turns many changes into
    // one recount, kRefreshDelayMs after the first.
    m_refreshTimer->setFiredCallback([this] {
        m_refreshTimer->stop();
        refreshCounts();
    });
    // Made last, since the poller's hooks reach the loop and the status, which exist by now.
    makePoller(state);
}

PrintServer::~PrintServer() = default;

// Returns the failure to show when the server cannot start, and nothing otherwise. Nothing is also
// returned when a start-up command file ends in shutdown; in that case the port is never opened
// and the loop never started.
std::optional<StartFailure> PrintServer::bringUp(bool openQueue) {
    if (openQueue)
        m_queue.setQueueOpen(true);
    const std::string& path = m_queue.path();
    if (!DirectoryExists(path))
        return StartFailure{Message(Msg::TyxStartUpError),
                            Message(Msg::QueueFolderNotExistCannot) + "\n" + path};
    // The lock is kept for the server's life; a refused lock carries its own reason text.
    m_queueLock = std::make_unique<QueueLock>(path);
    if (!m_queueLock->held())
        return StartFailure{Message(Msg::TyxStartUpError), m_queueLock->refusal()};
    const TcpSettings tcp = TcpSettings::from(m_settings);
    // What a console ended during a receive or a download left; no transfer writes it any more.
    RemoveStaleParts(path, std::chrono::seconds(tcp.idleSeconds));
    // An entry that allows nobody would leave the operator wondering why reports never arrive.
    if (const PeerAllowList allow(tcp.allow); !allow.refusedEntries().empty())
        return StartFailure{Message(Msg::TyxStartUpError), Message(Msg::TCPAllowTakesAddressesNetworks) +
                                                               " " + allow.refusedEntries().front()};
    // The start-up commands run before the port is opened: a command file that arrives over TCP is never
    // taken for one left from before the start, and a peer that is answered finds the console ready.
    setBusy(true);
    if (RunStartupCommands(m_queue, windowActions(), [this](const std::string& text) { setStatus(text); }) ==
        CommandFileEnd::Shutdown)
        return std::nullopt;
    setBusy(false);
    // Receiver and sender get the same transfer hooks, so arrivals through either are noted in
    // m_origins and counted.
    m_receiver = m_factories.receiver(path, tcp, transferHooks());
    if (!m_receiver->listen(tcp.port))
        return StartFailure{Message(Msg::TyxStartUpError), Message(Msg::PrintServerCannotListenFor) + " " +
                                                               std::to_string(tcp.port) + " (" +
                                                               m_receiver->listenFailure() + ")"};
    m_tcp.on = true;
    m_tcp.where = "port " + std::to_string(tcp.port);
    m_sender = m_factories.sender(path, tcp.port, transferHooks());
    m_sender->removeLeftCopies();
    // Remembers which folder the sender was made for, so that forward() can notice a later folder
    // change.
    m_senderDirectory = path;
    m_processor.setForwardHook([this](ForwardJob job) { forward(std::move(job)); });
    // A resend interval of zero or less leaves the resend timer off.
    if (tcp.resendSeconds > 0) {
        m_resendTimer->setInterval(tcp.resendSeconds * 1000);
        m_resendTimer->start();
    }
    if (m_factories.folderWatch) {
        m_watch = m_factories.folderWatch();
        m_watch->watch(path, [this] { scheduleRefresh(); });
    }
    // Held reasons are recalled from the job log before the first pass, and that pass runs at once
    // instead of waiting for the pass timer.
    recallHeldReasons();
    m_loop.start();
    m_loop.runPass();
    refreshCounts();
    return std::nullopt;
}

WindowActions PrintServer::windowActions() {
    // Each action reads m_window through its member pointer at call time, so window functions set
    // after construction are still reached.
    const auto call = [this](std::function<void()> WindowActions::*action) {
        return [this, action] { CallIfSet(m_window.*action); };
    };
    return {call(&WindowActions::shutdown), call(&WindowActions::minimize), call(&WindowActions::restore)};
}

TransferHooks PrintServer::transferHooks() {
    // Hooks: status text, an arrival, the end of a forward, and a TCP failure.
    return {[this](const std::string& text) { setStatus(text); },
            [this](const std::string& path, const std::string& origin) {
                m_origins.note(path, origin);
                // An origin starting with "FTP" counts on m_ftp; any other origin, such as one
                // starting with "TCP", counts on m_tcp.
                ++(origin.starts_with("FTP") ? m_ftp : m_tcp).done;
            },
            [this](const ForwardEnd& end) { logForwardEnd(end); },
            [this](const std::string& text) {
                ++m_tcp.failed;
                m_tcp.lastError = text;
            }};
}

// The sender is remade on the first forward after a folder change, never during one.
void PrintServer::forward(ForwardJob job) {
    if (m_senderDirectory != m_queue.path()) {
        // The queue folder was changed in the configuration; no forward runs while the loop calls here.
        m_sender = m_factories.sender(m_queue.path(), TcpSettings::from(m_settings).port, transferHooks());
        m_senderDirectory = m_queue.path();
    }
    m_sender->start(std::move(job));
}

// A forward is logged when it ends: "forwarded" once the peer confirmed the report, else "not sent".
void PrintServer::logForwardEnd(const ForwardEnd& end) {
    JobRecord record;
    record.time = m_services.clock.now();
    record.name = end.releasedName;
    // take gives back the origin noted at arrival and forgets it, together with its companions.
    record.origin = m_origins.take(end.releasedName);
    record.result = end.sent ? JobResult::Forwarded : JobResult::NotSent;
    // For a report not sent but kept under the name K, the reason reads as the sender's reason,
    // then "; ", the KeptAs message and K.
    record.reason =
        end.sent ? "SEND_TO=" + end.host
                 : end.reason + (end.keptAs.empty() ? "" : "; " + Message(Msg::KeptAs) + " " + end.keptAs);
    if (!end.sent) {
        setStatus(record.reason);
        journal(record.name + ": " + record.reason);
    }
    writeJob(record);
}

// Journals and refreshes only when ReleaseNotSent released at least one report.
void PrintServer::resendNotSent() {
    const std::vector<std::string> released = ReleaseNotSent(m_queue.path());
    if (released.empty())
        return;
    journal(Message(Msg::ReportsWereNotSentReleased) + " " + JoinNonEmpty(released, ", "));
    scheduleRefresh();
}

void PrintServer::makePoller(const StartupState& state) {
    const TransferHooks transfer = transferHooks();
    // Hooks: run a loop pass, an empty second slot, the current status text, and the same status
    // and arrival hooks the TCP transfers use.
    FtpPollerHooks hooks{
        [this] { m_loop.runPass(); }, {}, [this] { return m_status; }, transfer.showStatus, transfer.arrived};
    m_poller = std::make_unique<FtpPoller>(m_services.ftp, *m_pollTimer, *m_transferTimer, m_queue.path(),
                                           m_pollerNotices, std::move(hooks));
    // Whether command files are taken over FTP follows the remoteCommands TCP setting.
    m_poller->setTakesCommandFiles(TcpSettings::from(m_settings).remoteCommands);
    if (state.connection) {
        m_poller->setConnection(*state.connection);
        m_ftp.where = state.connection->host;
    }
    // The loop drives the poller only through these four functions: is polling on, pause or resume
    // it, is the poll timer active, poll now.
    m_loop.setPoller({[this] { return m_poller->pollingOn(); },
                      [this](bool on) { on ? m_poller->resumePolling() : m_poller->pausePolling(); },
                      [this] { return m_pollTimer->isActive(); }, [this] { m_poller->pollNow(); }});
}

void PrintServer::logDisposal(const Disposal& disposal) {
    // What would have been message boxes while the report was worked on.
    const std::vector<std::string> notes = m_notices.takeNotes();
    // A forward is logged when it ends (logForwardEnd), with the origin noted at its arrival.
    if (disposal.outcome == ReportOutcome::Forwarded)
        return;
    JobRecord record;
    record.time = m_services.clock.now();
    record.name = disposal.name;
    record.origin = m_origins.take(disposal.name);
    record.printer = disposal.printer;
    record.pages = disposal.pages;
    record.printerJob = disposal.printerJob;
    record.result = ResultOf(disposal.outcome);
    // The disposal's own reason comes first, then each taken note in order.
    std::vector<std::string> reasons = {disposal.reason};
    reasons.insert(reasons.end(), notes.begin(), notes.end());
    record.reason = JoinNonEmpty(reasons, "; ");
    // Keyed by the held name, the name the queue's held list shows, so that heldReports() can pair
    // them.
    if (disposal.outcome == ReportOutcome::Held)
        m_heldReasons[disposal.heldName] = record.reason;
    writeJob(record);
}

void PrintServer::writeJob(const JobRecord& record) {
    // Counted before the append, so a failed log write still counts the report in
    // reportsSinceStart.
    ++m_reportCounts[record.result];
    std::string failure;
    // A failed append is journalled with the log file's name; the observer is still told of the
    // record.
    if (!m_jobLog.append(record, &failure))
        journal(std::string(JobLog::kFileName) + ": " + failure);
    if (m_observer)
        m_observer->jobLogged(record);
    // The entry has left the released list, perhaps for the held one.
    scheduleRefresh();
}

void PrintServer::recallHeldReasons() {
    // Only the newest kJobHistory lines are read, so a report held before them shows no reason.
    std::vector<JobRecord> records = m_jobLog.newest(kJobHistory);
    // Oldest first, so the latest reason of a name stays.
    std::reverse(records.begin(), records.end());
    for (const JobRecord& record : records)
        if (record.result == JobResult::Held)
            if (const auto held = HeldName(record.name))
                m_heldReasons[*held] = record.reason;
}

void PrintServer::setStatus(const std::string& text) {
    m_status = text;
    if (m_observer)
        m_observer->statusChanged(text);
}

void PrintServer::passStatus(const LoopStatus& status) {
    if (!status.idle) {
        // A new round of work: what the last one met is in the job log and the held list by now.
        m_problemShownAt.reset();
        setStatus(status.text);
        return;
    }
    // Set only on idle reports, so secondsSinceLastPass in state() counts from the last idle one.
    m_lastPass = m_services.clock.now();
    // A problem stays in view a while after its round of work; the job log and the held list keep it.
    if (m_problemShownAt && SecondsBetween(*m_problemShownAt, *m_lastPass) >= kProblemShownSeconds)
        m_problemShownAt.reset();
    // A closed queue's text replaces a problem still in view; with the queue open, a problem stays
    // until kProblemShownSeconds have passed since it was told.
    if (!m_queue.queueOpen())
        setStatus(Message(Msg::QueueClosedReleasedReportsWait));
    else if (!m_problemShownAt)
        setStatus(status.text);
}

void PrintServer::setBusy(bool busy) {
    // The observer hears only real changes.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_observer)
        m_observer->busyChanged(busy);
}

void PrintServer::queueOpenChanged(bool open) {
    setStatus(Message(open ? Msg::WaitingForReports : Msg::QueueClosedReleasedReportsWait));
    if (m_observer)
        m_observer->queueChanged();
}

void PrintServer::scheduleRefresh() {
    // A running timer is not restarted, so a steady stream of changes still gets a recount
    // kRefreshDelayMs after the first.
    if (!m_refreshTimer->isActive())
        m_refreshTimer->start();
}

void PrintServer::refreshCounts() {
    // Counts come from listing the folder, not from the loop's last report.
    const std::vector<std::string> held = m_queue.heldReports();
    m_heldCount = held.size();
    m_releasedCount = m_queue.releasedReports().size();
    // Reasons of reports released or deleted since are no one's any more.
    std::erase_if(m_heldReasons, [&held](const auto& entry) {
        return std::find(held.begin(), held.end(), entry.first) == held.end();
    });
    if (m_observer)
        m_observer->queueChanged();
}

std::vector<HeldReport> PrintServer::heldReports() const {
    std::vector<HeldReport> reports;
    for (const std::string& name : m_queue.heldReports()) {
        const auto reason = m_heldReasons.find(name);
        // A held report with no recorded reason is given an empty one.
        reports.push_back({name, reason == m_heldReasons.end() ? "" : reason->second});
    }
    return reports;
}

ServerState PrintServer::state() const {
    ServerState state;
    state.queueFolder = m_queue.path();
    state.queueOpen = m_queue.queueOpen();
    state.busy = m_busy;
    state.status = m_status;
    state.held = m_heldCount;
    state.released = m_releasedCount;
    state.notSent = NotSentReports(m_queue.path());
    // Printers are the distinct non-empty printer names in the newest kJobHistory lines, in the
    // order first met.
    for (const JobRecord& record : m_jobLog.newest(kJobHistory))
        if (!record.printer.empty() && !Lists(state.printers, record.printer))
            state.printers.push_back(record.printer);
    state.tcp = m_tcp;
    state.ftp = m_ftp;
    // Taken live from the poller, whatever m_ftp held.
    state.ftp.on = m_poller->pollingOn();
    if (m_lastPass)
        state.secondsSinceLastPass = SecondsBetween(*m_lastPass, m_services.clock.now());
    state.reportsSinceStart = m_reportCounts;
    return state;
}

std::vector<JobRecord> PrintServer::jobRecords(const JobQuery& query) const {
    return m_jobLog.newest(query.count, query.keep);
}

std::optional<Preamble> PrintServer::preamble(const std::string& report) const {
    const auto listed = [&report](const std::vector<std::string>& names) { return Lists(names, report); };
    // Only a name the queue lists as held, released or not sent is read, so a request cannot reach
    // other files in the folder.
    if (!listed(m_queue.heldReports()) && !listed(m_queue.releasedReports()) &&
        !listed(NotSentReports(m_queue.path())))
        return std::nullopt;
    // Shown as the line reads with its blanks around trimmed: the key without blanks, the value without
    // the line's trailing ones; a line whose key is blank is left out.
    Preamble keys;
    for (const PreambleEntry& entry :
         ReadPreamble(m_queue.file(report), kMaxPreambleLines, kMaxJournalBytes).entries)
        if (std::string key = Trim(entry.key); !key.empty())
            keys.emplace_back(std::move(key), entry.value.substr(0, entry.value.find_last_not_of(' ') + 1));
    return keys;
}

// The same queue calls as the window's buttons and the command files; a name only ever selects an entry
// of the queue's own listing.
bool PrintServer::act(ServerAction action, const std::string& report, const std::string& origin) {
    const auto listed = [&report](const std::vector<std::string>& names) { return Lists(names, report); };
    JobRecord record;
    record.time = m_services.clock.now();
    // An action with no report is logged under "*".
    record.name = report.empty() ? "*" : report;
    record.origin = origin;
    record.result = JobResult::Command;
    switch (action) {
    case ServerAction::Release:
        // Release and hold act only on a name in the matching list; otherwise false, with nothing
        // logged.
        if (!listed(m_queue.heldReports()))
            return false;
        m_queue.releaseSelected({report});
        record.result = JobResult::Released;
        break;
    case ServerAction::Hold:
        if (!listed(m_queue.releasedReports()))
            return false;
        m_queue.holdSelected({report});
        record.result = JobResult::Held;
        break;
    case ServerAction::Delete:
        // Delete fails, unlogged, when the report is in neither list or remove refuses it.
        if (!(listed(m_queue.heldReports()) || listed(m_queue.releasedReports())) || !m_queue.remove(report))
            return false;
        record.result = JobResult::Deleted;
        break;
    case ServerAction::ReleaseAll:
        // Release all, open and close are logged as command lines carrying the action in the
        // reason.
        m_queue.releaseAll();
        record.reason = "release all";
        break;
    case ServerAction::OpenQueue:
        m_queue.setQueueOpen(true);
        record.reason = "open queue";
        break;
    case ServerAction::CloseQueue:
        m_queue.setQueueOpen(false);
        record.reason = "close queue";
        break;
    case ServerAction::EmptyHeld:
        // Does its own logging and refresh.
        return emptyHeld(record);
    }
    // Release and delete take a report off the held list, which is what forgetProblemOf looks for.
    if (action == ServerAction::Release || action == ServerAction::Delete)
        forgetProblemOf({report});
    logAction(record);
    // The window's lists follow at once, not after the refresh delay.
    refreshCounts();
    return true;
}

// One deleted line per report that went, so that the log tells which; the command's line when there was
// none.
bool PrintServer::emptyHeld(JobRecord record) {
    // The held list is read before and after, so reports emptyHeld could not remove are not logged
    // as deleted.
    const std::vector<std::string> held = m_queue.heldReports();
    m_queue.emptyHeld();
    record.reason = "empty held";
    const std::vector<std::string> left = m_queue.heldReports();
    std::vector<std::string> gone;
    for (const std::string& name : held)
        if (!Lists(left, name))
            gone.push_back(name);
    // When held was [a, b] and [b] is left, the only line is "a" as deleted with reason "empty
    // held"; when none went, the single command line is written.
    if (gone.empty())
        logAction(record);
    record.result = JobResult::Deleted;
    for (const std::string& name : gone) {
        record.name = name;
        logAction(record);
    }
    forgetProblemOf(gone);
    refreshCounts();
    return true;
}

void PrintServer::logAction(const JobRecord& record) {
    // Reads as "name: result (reason) by origin", with the parenthesis left out when there is no
    // reason.
    journal(record.name + ": " + JobResultWord(record.result) +
            (record.reason.empty() ? "" : " (" + record.reason + ")") + " by " + record.origin);
    writeJob(record);
}

// A problem kept in the status names the report it held: once that report has gone from the held list,
// the status no longer points at it.
void PrintServer::forgetProblemOf(const std::vector<std::string>& reports) {
    // Acts only while a problem is in view and its status text contains one of the names as a
    // substring.
    if (!m_problemShownAt || !std::any_of(reports.begin(), reports.end(), [this](const std::string& name) {
            return m_status.find(name) != std::string::npos;
        }))
        return;
    m_problemShownAt.reset();
    setStatus(Message(m_queue.queueOpen() ? Msg::WaitingForReports : Msg::QueueClosedReleasedReportsWait));
}

void PrintServer::tellProblem(const std::string& text) {
    // Stamped so that passStatus lets the problem go after kProblemShownSeconds.
    m_problemShownAt = m_services.clock.now();
    setStatus(text);
    journal(text);
}

void PrintServer::ftpProblem(const std::string& text) {
    ++m_ftp.failed;
    m_ftp.lastError = text;
}

// One entry, one line: a report named with a line end cannot forge entries of its own.
void PrintServer::journal(const std::string& line) const {
    if (m_observer)
        m_observer->journal(PrintableText(line, kMaxJournalBytes));
}

void PrintServer::emptyReleased() {
    m_queue.emptyReleased();
    refreshCounts();
}

bool PrintServer::startViewer() {
    return m_services.processes.startDetached(m_services.viewerProgram, {}).has_value();
}

bool PrintServer::beginConfiguration() {
    // An open queue is closed while the dialog is open and reopened by endConfiguration; the
    // result tells whether it was open.
    m_reopenAfterConfiguration = m_queue.queueOpen();
    if (m_reopenAfterConfiguration)
        m_queue.setQueueOpen(false);
    return m_reopenAfterConfiguration;
}

void PrintServer::endConfiguration() {
    if (m_reopenAfterConfiguration)
        m_queue.setQueueOpen(true);
    // A queue that was closed before the dialog stays closed.
    m_reopenAfterConfiguration = false;
    refreshCounts();
}

void PrintServer::setQueueDirectory(const std::string& path) {
    // Only an identical path string returns at once.
    if (path == m_queue.path())
        return;
    // Two consoles on one folder would print each report twice: the new folder's lock comes first.
    auto lock = std::make_unique<QueueLock>(path);
    // On refusal the old folder, its lock and every component stay as they were.
    if (!lock->held()) {
        setStatus(lock->refusal());
        journal(lock->refusal());
        return;
    }
    // The old lock goes only once the new one is held; every component then follows the new
    // folder.
    m_queueLock = std::move(lock);
    m_queue.setPath(path);
    // The receiver exists only after bringUp opened the port.
    if (m_receiver)
        m_receiver->setQueueDirectory(path);
    m_poller->setQueueDirectory(path);
    m_jobLog.setFolder(path);
    if (m_watch)
        m_watch->watch(path, [this] { scheduleRefresh(); });
    // Reasons belonged to the old folder's held list and are recalled from the new folder's job
    // log.
    m_heldReasons.clear();
    recallHeldReasons();
    refreshCounts();
}

void PrintServer::setListedTypes(const ListedTypes& listed) {
    m_queue.setListedTypes(listed);
    refreshCounts();
}

void PrintServer::stopFtpPolling() {
    m_poller->stopPolling();
}

void PrintServer::connectFtp(const ConnectionFile& connection, int pollSeconds) {
    m_poller->setConnection(connection);
    // state() reports the new host at once.
    m_ftp.where = connection.host;
    m_poller->setCheckEvery(pollSeconds);
}

bool PrintServer::ftpTransferBusy() const {
    return m_poller->busy();
}

} // namespace tyx
