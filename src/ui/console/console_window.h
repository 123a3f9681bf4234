#pragma once

#include "server/job_filter.h"
#include "server/print_server.h"
#include "ui/config/configuration_dialog.h"

#include <QMainWindow>
#include <deque>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tyx {

class ConsoleTray;
struct StartupState;
class UserDialogs;

// pconsole: the print server's window, a view of the server. It shows the counts, the queue state, where
// the server works (queue folder, TCP port, printer), the held reports with their reasons, the job log
// (filtered by result and report name) and the status text, and offers the operator's buttons: a held
// report is released, opened in the viewer or deleted from its list.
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
    QLabel* buildWhereLine();
    void showWhere();
    // PrintServerObserver
    void statusChanged(const std::string& text) override;
    void queueChanged() override;
    void jobLogged(const JobRecord& record) override;
    void busyChanged(bool busy) override;
    void journal(const std::string& line) override;

    void addJob(const JobRecord& record, bool newest);
    JobFilter jobFilter() const;
    void filterJobs();
    // The held report chosen in the list, "" when none.
    std::string chosenHeld() const;
    void heldChosen();
    void releaseHeld();
    void openHeld();
    void deleteHeld();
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
    QLabel* m_where = nullptr;
    QString m_printer; // the default printer
    QTreeWidget* m_heldList = nullptr;
    QPushButton* m_release = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_delete = nullptr;
    QTreeWidget* m_jobList = nullptr;
    QComboBox* m_resultFilter = nullptr;
    QLineEdit* m_search = nullptr;
    std::deque<JobRecord> m_jobs; // the job list's records, row by row
    ConsoleTray* m_tray = nullptr;
    bool m_busy = false;
    bool m_shuttingDown = false; // from then on a close is no longer refused
};

} // namespace tyx
