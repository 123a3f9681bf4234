#pragma once

#include "common/settings.h"
#include "config/configuration_model.h"
#include "connect/connection_file.h"
#include "queue/queue_directory.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tyx {

class Clock;
class ConsoleConfiguration;
class PrinterService;
class ProcessStarter;
class UserDialogs;

// Shows the queue's report at path in a viewer with the settings given, modally, until it is closed.
// The viewer converts listings and merges data files into work files of its own, as when it opens
// them; the queue file itself is never changed or deleted.
using ReportPreview = std::function<void(const Settings& settings, const std::string& path)>;

// What the configuration dialog works with, owned by the caller.
struct ConfigurationServices {
    UserDialogs& dialogs;
    ProcessStarter& processes; // starts the connection editor
    const Clock& clock;        // the time stamp of the saved settings
    PrinterService& printers;  // the printers the file types may name
    std::string settingsFile;  // the TYX.INI that Save rewrites
    ReportPreview preview;     // the queue tab's Preview buttons; needed only when opened from the console
};

// `browser`: the queue and server configuration. The queue tab holds and releases, deletes and previews
// the reports of the queue folder; the settings tab edits the print server's settings, which Save
// configuration writes to TYX.INI. Opened from the console, every change reaches the running print
// server at once; opened from the viewer, the dialog works on TYX.INI alone and the queue tab is off.
class ConfigurationDialog : public QDialog {
public:
    // The connection test: the connection data (nothing when the file cannot be read) in, the verdict
    // out.
    using ConnectionTester = std::function<bool(const std::optional<ConnectionFile>&)>;

    // Opened from the console.
    ConfigurationDialog(ConsoleConfiguration& console, ConfigurationServices services,
                        QWidget* parent = nullptr);
    // Opened from the viewer.
    explicit ConfigurationDialog(ConfigurationServices services, QWidget* parent = nullptr);

    // Reads the settings and fills the controls. False when the dialog cannot be shown: TYX.INI missing
    // from the viewer (Msg::SettingsFileTyxIniNot), or the console's queue folder unusable
    // (Msg::QueueFolderCannotBeOpened and Msg::ProgramWillEnd, and programMustEnd is set).
    bool prepare();
    // prepare, then shows the dialog modally until it is closed.
    void run();
    bool programMustEnd() const { return m_programMustEnd; }
    // Replaces the connection test window (tests).
    void setConnectionTester(ConnectionTester tester) { m_tester = std::move(tester); }

    // A folder chosen as the queue folder: the root and other paths ending in "/" are refused
    // (Msg::RootFolderCannotBeQueue); any other becomes the queue folder at once.
    void chooseQueueDirectory(const std::string& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ConfigurationDialog(ConsoleConfiguration* console, ConfigurationServices services, QWidget* parent);
    void buildControls();
    QWidget* buildQueueTab();
    QWidget* buildSettingsTab();
    void refreshLists();
    void listSelectionChanged();
    void hold();
    void release();
    void deleteSelected(QListWidget* list);
    void preview(QListWidget* list);
    void typeListed(const char* printSetting, bool listed);
    void browseQueueDirectory();
    void browseEditor();
    void browseConnectionFile();
    void connectionFieldEdited();
    // The connection file and interval fields when they lose the focus (or before an action that uses
    // them); each does its work only after an edit.
    void leaveConnectionField();
    void leaveIntervalField();
    void startConnectionEditor();
    void testConnection();
    void connectNow();
    void showFileTypeSettings();
    void saveConfiguration();
    std::string settingsPath() const;

    ConsoleConfiguration* m_console; // nullptr when opened from the viewer
    ConfigurationServices m_services;
    Settings m_viewerSettings; // the settings read from TYX.INI when opened from the viewer
    Settings m_shown;          // the settings as the dialog opened: a save writes only what changed
    Settings& m_settings;
    ConfigurationModel m_model;
    QueueDirectory m_queue;
    ConnectionTester m_tester;
    bool m_programMustEnd = false;
    bool m_intervalEdited = false;

    QTabWidget* m_tabs = nullptr;
    QListWidget* m_held = nullptr;
    QListWidget* m_released = nullptr;
    QPushButton* m_deleteHeld = nullptr;
    QPushButton* m_deleteReleased = nullptr;
    QPushButton* m_previewHeld = nullptr;
    QPushButton* m_previewReleased = nullptr;
    QCheckBox* m_printTyx = nullptr;
    QCheckBox* m_printTyd = nullptr;
    QCheckBox* m_printTxt = nullptr;
    QLineEdit* m_queuePath = nullptr;
    QLineEdit* m_editor = nullptr;
    QLineEdit* m_connectionFile = nullptr;
    QLineEdit* m_interval = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_connect = nullptr;
};

} // namespace tyx
