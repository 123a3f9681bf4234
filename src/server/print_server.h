#pragma once

#include "common/settings.h"
#include "queue/command_file.h"
#include "queue/console_services.h"
#include "queue/job_log.h"
#include "queue/processing_loop.h"
#include "queue/queue_directory.h"
#include "queue/queue_lock.h"
#include "queue/report_processor.h"
#include "server/arrival_origins.h"
#include "server/console_configuration.h"
#include "server/print_server_parts.h"
#include "server/server_control.h"
#include "server/unattended_dialogs.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

class FtpClient;
class FtpPoller;
struct StartupState;

// What the print server tells its window. Every call comes on the thread of the event loop.
class PrintServerObserver {
public:
    virtual ~PrintServerObserver() = default;
    virtual void statusChanged(const std::string& text) = 0;
    // The counts, the held reports or the queue state changed.
    virtual void queueChanged() = 0;
    virtual void jobLogged(const JobRecord& record) = 0;
    virtual void busyChanged(bool busy) = 0;
    // A line for the system's log: a report held, a problem met while nobody watches.
    virtual void journal(const std::string& line) = 0;
};

// The outside services the print server works with; the caller owns them.
struct PrintServerServices {
    PrinterService& printer;
    ProcessStarter& processes;
    Shell& shell; // EXEC commands of printed reports
    const Clock& clock;
    Zip& zip;
    FtpClient& ftp;
    std::string viewerProgram; // the tyx program that shows OPEN_VIEW reports; empty without a display
    std::string tempDirectory;
};

// Why the print server could not start: the program then ends.
struct StartFailure {
    std::string title;
    std::string text;
};

// The unattended print server: the queue folder and its lock, the processing loop, the TCP receiver and
// sender, the FTP poller and the job log, with the status text and the counts as state its window shows.
// It never waits for anybody: what would be a message box goes to the status text, the system's log and
// the job log's line of the report, and a report that cannot be printed is held with its reason.
class PrintServer : public ConsoleConfiguration, public ServerControl {
public:
    // How many of the job log's lines the window is given at start.
    static constexpr std::size_t kJobHistory = 200;
    // Changes in the queue folder are gathered this long before the counts are read again.
    static constexpr int kRefreshDelayMs = 300;

    PrintServer(const StartupState& state, PrintServerServices services, PrintServerFactories factories);
    ~PrintServer() override;
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    void setObserver(PrintServerObserver* observer) { m_observer = observer; }
    // What SHUTDOWN, MINIMIZE_ME and RESTORE_ME do.
    void setWindowActions(WindowActions window) { m_window = std::move(window); }

    // Takes the queue folder's lock, listens for peers, runs AUTOEXEC.CMD and the first pass, with the
    // queue open when openQueue. Nothing when the server runs; else why it cannot.
    std::optional<StartFailure> bringUp(bool openQueue);

    const std::string& status() const { return m_status; }
    bool busy() const { return m_busy; }
    std::size_t heldCount() const { return m_heldCount; }
    std::size_t releasedCount() const { return m_releasedCount; }
    // The job log's last lines, newest first.
    std::vector<JobRecord> jobHistory(std::size_t count) const { return m_jobLog.newest(count); }

    // A problem met beside the queue's work (the web interface's port): told in the status and the
    // system's log.
    void tellProblem(const std::string& text);

    // ServerControl: the state and actions the web pages share with the window.
    ServerState state() const override;
    std::vector<HeldReport> heldReports() const override;
    std::vector<JobRecord> jobRecords(const JobQuery& query) const override;
    std::optional<Preamble> preamble(const std::string& report) const override;
    bool act(ServerAction action, const std::string& report, const std::string& origin) override;

    bool queueOpen() const { return m_queue.queueOpen(); }
    void setQueueOpen(bool open) { m_queue.setQueueOpen(open); }
    // Deletes every released report (the window asks first).
    void emptyReleased();
    // Starts a viewer without a report; false when it cannot be started.
    bool startViewer();
    // The configuration works on the queue while it is open: the queue is closed meanwhile and opened
    // again at its end when it was open. True when the queue had to be closed.
    bool beginConfiguration();
    void endConfiguration();

    // ConsoleConfiguration: what the configuration dialog changes on the running server.
    Settings& settings() override { return m_settings; }
    std::string queueDirectory() const override { return m_queue.path(); }
    void setQueueDirectory(const std::string& path) override;
    void setListedTypes(const ListedTypes& listed) override;
    void stopFtpPolling() override;
    void connectFtp(const ConnectionFile& connection, int pollSeconds) override;
    bool ftpTransferBusy() const override;

private:
    // The window's actions as the processing loop calls them: set later than the loop is made.
    WindowActions windowActions();
    // Hooks of a transfer: telling the status, noting arrivals and logging the end of forwards.
    TransferHooks transferHooks();
    void forward(ForwardJob job);
    void logForwardEnd(const ForwardEnd& end);
    // Releases the reports that were not sent, for the loop to forward them again.
    void resendNotSent();
    void makePoller(const StartupState& state);
    void logDisposal(const Disposal& disposal);
    // ServerAction::EmptyHeld, record its line as far as it is known.
    bool emptyHeld(JobRecord record);
    // Writes an action's line to the job log and the system's log.
    void logAction(const JobRecord& record);
    void forgetProblemOf(const std::vector<std::string>& reports);
    // Adds a line to the job log and shows it.
    void writeJob(const JobRecord& record);
    void setStatus(const std::string& text);
    // The processing loop's status: its idle text keeps a problem of the last round of work in view,
    // and says so while the queue is closed.
    void passStatus(const LoopStatus& status);
    void setBusy(bool busy);
    void queueOpenChanged(bool open);
    void refreshCounts();
    void scheduleRefresh();
    void journal(const std::string& line) const;
    // The held reasons the job log still tells, for reports held before this start.
    void recallHeldReasons();
    void ftpProblem(const std::string& text);

    Settings m_settings; // start-up's settings, changed by the configuration dialog
    PrintServerServices m_services;
    PrintServerFactories m_factories;
    WindowActions m_window;
    UnattendedDialogs m_notices;       // the processor's: its notes belong to the report being disposed of
    UnattendedDialogs m_pollerNotices; // the FTP poller's
    ConsoleServices m_processorServices;
    QueueDirectory m_queue;
    std::unique_ptr<QueueLock> m_queueLock;
    ReportProcessor m_processor;
    std::unique_ptr<Timer> m_passTimer;
    std::unique_ptr<Timer> m_watchdogTimer;
    ProcessingLoop m_loop;
    std::unique_ptr<Timer> m_pollTimer;     // timerftp
    std::unique_ptr<Timer> m_transferTimer; // timerftp2
    std::unique_ptr<FtpPoller> m_poller;
    std::unique_ptr<Timer> m_refreshTimer;
    std::unique_ptr<Timer> m_resendTimer; // RESEND_EVERY
    std::unique_ptr<FolderWatch> m_watch;
    std::unique_ptr<ReportReceiver> m_receiver;
    std::unique_ptr<ReportSender> m_sender;
    std::string m_senderDirectory; // the queue folder m_sender was made for
    JobLog m_jobLog;
    ArrivalOrigins m_origins;
    std::map<std::string, std::string> m_heldReasons; // by held name
    PrintServerObserver* m_observer = nullptr;
    std::string m_status;
    std::size_t m_heldCount = 0;
    std::size_t m_releasedCount = 0;
    bool m_busy = false;
    // When a problem of the latest round of work became the status text; nothing while none is.
    std::optional<LocalTime> m_problemShownAt;
    static constexpr double kProblemShownSeconds = 300;
    bool m_reopenAfterConfiguration = false;
    std::map<JobResult, std::uint64_t> m_reportCounts; // since the start
    TransferState m_tcp;
    TransferState m_ftp;
    std::optional<LocalTime> m_lastPass;
};

} // namespace tyx
