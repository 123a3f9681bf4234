#pragma once

#include "server/print_server.h"
#include "ui/config/configuration_dialog.h"

#include <QMainWindow>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tyx {

class ConsoleTray;
struct StartupState;
class UserDialogs;

// pconsole: the print server's window, a view of the server. It shows the counts, the queue state, the
// held reports with their reasons, the job log and the status text, and offers the operator's buttons.
// Closing it hides it to the tray when there is one; the tray brings it back. Only a shut down ends the
// server: the button, the tray's menu, a SHUTDOWN command file or a termination signal.
class ConsoleWindow : public QMainWindow, private PrintServerObserver {
public:
    ConsoleWindow(const StartupState& state, PrintServer& server, ConfigurationServices configuration);
    ~ConsoleWindow() override;

    // Brings the print server up: tray icon, hidden start with the queue open (or visible with it
    // closed), then the server. False, after telling why, when the server cannot start: the program
    // then ends.
    bool bringUp();
    // Ends the server and the program with status 0, saying how in the journal: the window and the tray
    // icon go at once, and nothing (a close refused, a second request) holds the end back.
    void shutDown(const std::string& how);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildHeldList();
    QWidget* buildJobList();
    // PrintServerObserver
    void statusChanged(const std::string& text) override;
    void queueChanged() override;
    void jobLogged(const JobRecord& record) override;
    void busyChanged(bool busy) override;
    void journal(const std::string& line) override;

    void addJob(const JobRecord& record, bool newest);
    void empty(bool held);
    void configure();
    void askShutdown();
    void restore();
    void showTrayState();

    const StartupState& m_state;
    PrintServer& m_server;
    ConfigurationServices m_configuration;
    QLabel* m_held = nullptr;
    QLabel* m_released = nullptr;
    QPushButton* m_emptyHeld = nullptr;
    QPushButton* m_emptyReleased = nullptr;
    QLabel* m_indicator = nullptr;
    QPushButton* m_openClose = nullptr;
    QTreeWidget* m_heldList = nullptr;
    QTreeWidget* m_jobList = nullptr;
    ConsoleTray* m_tray = nullptr;
    bool m_busy = false;
    bool m_shuttingDown = false; // from then on a close is no longer refused
};

} // namespace tyx
