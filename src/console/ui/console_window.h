#pragma once

#include "common/clock.h"
#include "common/settings.h"
#include "config/model/console_configuration.h"
#include "console/console_services.h"
#include "console/ftp_poller.h"
#include "console/processing_loop.h"
#include "console/queue_directory.h"
#include "console/queue_lock.h"
#include "console/report_processor.h"
#include "platform/curl_ftp_client.h"
#include "platform/desktop_shell.h"
#include "platform/libzip_archive.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_process_starter.h"
#include "platform/qt_tcp_receiver.h"
#include "platform/qt_tcp_sender.h"
#include "platform/qt_timer.h"

#include <QMainWindow>
#include <memory>

class QLabel;
class QPushButton;
class QSystemTrayIcon;

namespace tyx {

struct StartupState;
class UserDialogs;

// pconsole: the print server's window. It owns the queue folder, the processing loop and its timer,
// shows the counts, the queue state and the status text, and offers the operator's buttons. The tray
// icon brings the window back while it is hidden. The configuration dialog changes its settings, queue
// folder, listed types and FTP polling while it runs.
class ConsoleWindow : public QMainWindow, private ConsoleConfiguration {
public:
    ConsoleWindow(const StartupState& state, UserDialogs& dialogs, std::string viewerProgram);
    ~ConsoleWindow() override;

    // Brings the print server up: tray icon, hidden start with the queue open (or visible with it
    // closed), the queue folder, AUTOEXEC.CMD and the first pass. False when the queue folder is
    // missing (message 94 shown), TCP_ALLOW holds an entry that is no address or network (message 351)
    // or the TCP port cannot be listened on (message 93): the program then ends.
    bool bringUp();

private:
    void buildControls();
    void showQueueOpen(bool open);
    void showStatus(const std::string& text);
    void setBusy(bool busy);
    void toggleQueue();
    void configure();
    // ConsoleConfiguration
    Settings& settings() override { return m_settings; }
    std::string queueDirectory() const override { return m_queue.path(); }
    void setQueueDirectory(const std::string& path) override;
    void setListedTypes(const ListedTypes& listed) override { m_queue.setListedTypes(listed); }
    void stopFtpPolling() override { m_poller->stopPolling(); }
    void connectFtp(const ConnectionFile& connection, int pollSeconds) override;
    bool ftpTransferBusy() const override { return m_poller && m_poller->busy(); }
    void askShutdown();
    void restore();
    WindowActions windowActions();
    // Hooks of a new holder of the processing gate: the loop stays off while any transfer holds it.
    TransferHooks transferHooks();
    void forward(ForwardJob job);
    // Polls the FTP server of the loaded connection file, steered by the processing loop.
    void startPolling();

    const StartupState& m_state;
    UserDialogs& m_dialogs;
    Settings m_settings; // start-up's settings, changed by the configuration dialog
    QtPrinterService m_printer;
    QtProcessStarter m_processes;
    DesktopShell m_shell;
    SystemClock m_clock;
    LibzipArchive m_zip;
    ConsoleServices m_services;
    QueueDirectory m_queue;
    std::unique_ptr<QueueLock> m_queueLock; // taken at start, once the folder is known to exist
    ReportProcessor m_processor;
    QtTimer m_timer1;
    ProcessingLoop m_loop;
    std::unique_ptr<QtTcpReceiver> m_receiver;
    std::unique_ptr<QtTcpSender> m_sender;
    std::string m_senderDirectory; // the queue folder m_sender was made for
    CurlFtpClient m_ftpClient;
    QtTimer m_pollTimer;     // timerftp
    QtTimer m_transferTimer; // timerftp2
    std::unique_ptr<FtpPoller> m_poller;

    QLabel* m_held = nullptr;
    QLabel* m_released = nullptr;
    QLabel* m_indicator = nullptr;
    QPushButton* m_openClose = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_busy = false;
};

} // namespace tyx
