/*
 * A modal dialog that edits the print settings, either for a running console or for the viewer
 * alone, where a null console disables the queue tab and the settings come from the settings file.
 * The constructor only builds the controls; prepare(), called by run() before exec(), fills them
 * from m_settings and takes m_shown as the snapshot of what the user saw. Every edit then goes
 * straight into m_settings, while m_model decides what the connection and interval fields mean and
 * when Connect is allowed. saveConfiguration() merges m_settings into the file against m_shown, so
 * keys changed there by hand since opening are kept.
 */
#include "ui/config/configuration_dialog.h"

#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/process_starter.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "platform/dialog_filters.h"
#include "platform/qt_text.h"
#include "server/console_configuration.h"
#include "startup/startup.h"
#include "ui/config/file_type_settings_dialog.h"
#include "ui/connect/connection_test_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tyx {

namespace {

// Sets the object name and hands the same widget back, so a control can be created, named and
// placed in one expression.
template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* Button(Msg message, const char* name, QWidget* parent) {
    return Named(new QPushButton(MessageText(message), parent), name);
}

QLabel* Label(Msg message, const char* name, QWidget* parent) {
    return Named(new QLabel(MessageText(message), parent), name);
}

// Rows are walked top to bottom, so the names follow the list's order, not the order they were
// selected in; nothing selected gives an empty vector.
std::vector<std::string> SelectedNames(const QListWidget* list) {
    std::vector<std::string> names;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            names.push_back(ToCoreText(list->item(row)->text()));
    return names;
}

void ShowNames(QListWidget* list, const std::vector<std::string>& names) {
    // Clearing first makes a refresh replace the rows rather than add to them; any selection is
    // lost with the old rows.
    list->clear();
    for (const std::string& name : names)
        list->addItem(FromReportText(name));
}

} // namespace

// Both public constructors delegate to the pointer constructor: a console reference gives the
// print server's dialog, the other gives the viewer's, with a null console.
ConfigurationDialog::ConfigurationDialog(ConsoleConfiguration& console, ConfigurationServices services,
                                         QWidget* parent)
    : ConfigurationDialog(&console, std::move(services), parent) {}

ConfigurationDialog::ConfigurationDialog(ConfigurationServices services, QWidget* parent)
    : ConfigurationDialog(nullptr, std::move(services), parent) {}

ConfigurationDialog::ConfigurationDialog(ConsoleConfiguration* console, ConfigurationServices services,
                                         QWidget* parent)
    : QDialog(parent), m_console(console), m_services(std::move(services)),
      m_settings(console ? console->settings() : m_viewerSettings), m_model(m_settings), m_queue({}, {}) {
    setObjectName(QStringLiteral("browser"));
    setWindowTitle(MessageText(Msg::PrintServerConfiguration));
    setModal(true);
    // The connection test goes through this callable rather than straight to the dialog, so
    // testConnection() only sees the result it hands to the model.
    m_tester = [this](const std::optional<ConnectionFile>& connection) {
        return ConnectionTestDialog(connection, this).run();
    };
    buildControls();
}

void ConfigurationDialog::buildControls() {
    // The queue tab is added first, at index 0: prepare() disables that index and switches to
    // index 1 when there is no console.
    m_tabs = Named(new QTabWidget(this), "SSTab1");
    m_tabs->addTab(buildQueueTab(), MessageText(Msg::Queue));
    m_tabs->addTab(buildSettingsTab(), MessageText(Msg::Settings));

    QPushButton* save = Button(Msg::SaveConfiguration, "Command5", this);
    QPushButton* exit = Button(Msg::Close, "Command4", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, [this] { saveConfiguration(); });
    // Leaving both fields before accept() commits a value still being typed; both calls return at
    // once when nothing was edited, so a later focus-out does not repeat them.
    connect(exit, &QPushButton::clicked, this, [this] {
        leaveConnectionField();
        leaveIntervalField();
        accept();
    });
}

QWidget* ConfigurationDialog::buildQueueTab() {
    auto* tab = new QWidget;
    m_held = Named(new QListWidget(tab), "File1");
    m_released = Named(new QListWidget(tab), "File2");
    m_deleteHeld = Button(Msg::Delete, "delete_held", tab);
    m_deleteReleased = Button(Msg::Delete, "delete_released", tab);
    QPushButton* refreshHeld = Button(Msg::Refresh, "refresh_held", tab);
    QPushButton* refreshReleased = Button(Msg::Refresh, "refresh_released", tab);
    m_previewHeld = Button(Msg::Preview, "Command8", tab);
    m_previewReleased = Button(Msg::Preview, "Command9", tab);
    auto* holdButton = Named(new QPushButton(QStringLiteral("<<"), tab), "hold_em");
    auto* releaseButton = Named(new QPushButton(QStringLiteral(">>"), tab), "release_em");

    // Three columns: held reports in column 0, the move buttons in column 1, released reports in
    // column 2; row 2 holds each list's delete, refresh and preview buttons.
    auto* layout = new QGridLayout(tab);
    layout->addWidget(Label(Msg::HeldReports, "Label1", tab), 0, 0);
    layout->addWidget(Label(Msg::ReleasedReports, "Label2", tab), 0, 2);
    layout->addWidget(m_held, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(releaseButton);
    middle->addWidget(holdButton);
    middle->addStretch(1);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(m_released, 1, 2);
    const auto buttonRow = [](std::initializer_list<QPushButton*> buttons) {
        auto* row = new QHBoxLayout;
        for (QPushButton* button : buttons)
            row->addWidget(button);
        return row;
    };
    layout->addLayout(buttonRow({m_deleteHeld, refreshHeld, m_previewHeld}), 2, 0);
    layout->addLayout(buttonRow({m_deleteReleased, refreshReleased, m_previewReleased}), 2, 2);

    for (QListWidget* list : {m_held, m_released}) {
        // Extended selection lets hold, release and delete act on several reports at once; preview
        // still takes only the first one.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumWidth(220);
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { listSelectionChanged(); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { preview(list); });
    }
    connect(holdButton, &QPushButton::clicked, this, [this] { hold(); });
    connect(releaseButton, &QPushButton::clicked, this, [this] { release(); });
    connect(m_deleteHeld, &QPushButton::clicked, this, [this] { deleteSelected(m_held); });
    connect(m_deleteReleased, &QPushButton::clicked, this, [this] { deleteSelected(m_released); });
    // Each refresh button reloads only its own list.
    connect(refreshHeld, &QPushButton::clicked, this, [this] { ShowNames(m_held, m_queue.heldReports()); });
    connect(refreshReleased, &QPushButton::clicked, this,
            [this] { ShowNames(m_released, m_queue.releasedReports()); });
    connect(m_previewHeld, &QPushButton::clicked, this, [this] { preview(m_held); });
    connect(m_previewReleased, &QPushButton::clicked, this, [this] { preview(m_released); });
    return tab;
}

QWidget* ConfigurationDialog::buildSettingsTab() {
    auto* tab = new QWidget;

    auto* queueFrame = Named(new QGroupBox(MessageText(Msg::QueueSettings), tab), "Frame2");
    m_printTyx = Named(new QCheckBox(MessageText(Msg::PrintTyxReports), queueFrame), "TYX_YN");
    m_printTyd = Named(new QCheckBox(MessageText(Msg::PrintTydDataFiles), queueFrame), "TYD_YN");
    m_printTxt = Named(new QCheckBox(MessageText(Msg::PrintTextListingsTxtLst), queueFrame), "TXT_YN");
    m_queuePath = Named(new QLineEdit(queueFrame), "new_queue_path");
    m_queuePath->setReadOnly(true);
    QPushButton* browseQueue = Button(Msg::Browse, "Command10", queueFrame);
    QPushButton* fileTypes = Button(Msg::FileTypePrintSettings, "Command7", queueFrame);
    auto* queue = new QGridLayout(queueFrame);
    queue->addWidget(m_printTyx, 0, 0, 1, 3);
    queue->addWidget(m_printTyd, 1, 0, 1, 3);
    queue->addWidget(m_printTxt, 2, 0, 1, 3);
    queue->addWidget(Label(Msg::QueueFolder, "Label3", queueFrame), 3, 0);
    queue->addWidget(m_queuePath, 3, 1);
    queue->addWidget(browseQueue, 3, 2);
    queue->addWidget(fileTypes, 4, 0, 1, 3, Qt::AlignLeft);

    auto* viewerFrame = Named(new QGroupBox(MessageText(Msg::ViewerSettings), tab), "Frame3");
    m_editor = Named(new QLineEdit(viewerFrame), "default_editor_crt");
    QPushButton* browseEditorButton = Button(Msg::Browse, "Command11", viewerFrame);
    auto* viewer = new QHBoxLayout(viewerFrame);
    viewer->addWidget(Label(Msg::ReportEditor, "Label7", viewerFrame));
    viewer->addWidget(m_editor, 1);
    viewer->addWidget(browseEditorButton);

    auto* ftpFrame = Named(new QGroupBox(MessageText(Msg::FTPSettings), tab), "Frame1");
    m_connectionFile = Named(new QLineEdit(ftpFrame), "Cnxfile");
    QPushButton* browseConnection = Button(Msg::Browse, "Command1", ftpFrame);
    m_interval = Named(new QLineEdit(ftpFrame), "Check_every");
    m_interval->setMaximumWidth(80);
    QPushButton* editor = Button(Msg::EditConnections, "Command2", ftpFrame);
    m_test = Button(Msg::TestConnection, "Command3", ftpFrame);
    m_connect = Button(Msg::ConnectNow, "Command6", ftpFrame);
    auto* ftp = new QGridLayout(ftpFrame);
    ftp->addWidget(Label(Msg::ConnectionFile, "Label4", ftpFrame), 0, 0);
    ftp->addWidget(m_connectionFile, 0, 1, 1, 2);
    ftp->addWidget(browseConnection, 0, 3);
    ftp->addWidget(Label(Msg::CheckEvery, "Label5", ftpFrame), 1, 0);
    ftp->addWidget(m_interval, 1, 1);
    ftp->addWidget(Label(Msg::Seconds, "Label6", ftpFrame), 1, 2);
    auto* ftpButtons = new QHBoxLayout;
    for (QPushButton* button : {editor, m_test, m_connect})
        ftpButtons->addWidget(button);
    ftpButtons->addStretch(1);
    ftp->addLayout(ftpButtons, 2, 0, 1, 4);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(queueFrame);
    layout->addWidget(viewerFrame);
    layout->addWidget(ftpFrame);
    layout->addStretch(1);

    // Each check box is paired with the settings key that typeListed() changes.
    const std::pair<QCheckBox*, const char*> flags[] = {
        {m_printTyx, "PRINT_TYX"}, {m_printTyd, "PRINT_TYD"}, {m_printTxt, "PRINT_TXT"}};
    for (const auto& [box, setting] : flags)
        connect(box, &QCheckBox::clicked, this,
                [this, setting](bool listed) { typeListed(setting, listed); });
    connect(browseQueue, &QPushButton::clicked, this, [this] { browseQueueDirectory(); });
    connect(fileTypes, &QPushButton::clicked, this, [this] { showFileTypeSettings(); });
    connect(browseEditorButton, &QPushButton::clicked, this, [this] { browseEditor(); });
    // textChanged also fires on setText(), so the value written by prepare() or browseEditor()
    // lands in DEFAULT_EDITOR as well as typed text.
    connect(m_editor, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_settings.set("DEFAULT_EDITOR", ToCoreText(text)); });
    connect(browseConnection, &QPushButton::clicked, this, [this] { browseConnectionFile(); });
    // textEdited fires only on typing; code that sets the text itself, as browseConnectionFile()
    // does, must call connectionFieldEdited() on its own.
    connect(m_connectionFile, &QLineEdit::textEdited, this, [this] { connectionFieldEdited(); });
    connect(m_connectionFile, &QLineEdit::editingFinished, this, [this] { leaveConnectionField(); });
    connect(m_interval, &QLineEdit::textEdited, this, [this] { m_intervalEdited = true; });
    connect(m_interval, &QLineEdit::editingFinished, this, [this] { leaveIntervalField(); });
    // The filters catch focus leaving a field, which runs the same leave handlers as
    // editingFinished; the guards inside them keep a second call from acting again.
    m_connectionFile->installEventFilter(this);
    m_interval->installEventFilter(this);
    connect(editor, &QPushButton::clicked, this, [this] { startConnectionEditor(); });
    connect(m_test, &QPushButton::clicked, this, [this] { testConnection(); });
    connect(m_connect, &QPushButton::clicked, this, [this] { connectNow(); });
    return tab;
}

bool ConfigurationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_connectionFile)
            leaveConnectionField();
        else if (watched == m_interval)
            leaveIntervalField();
    }
    // The event is never swallowed: after the handlers run it still reaches the field.
    return QDialog::eventFilter(watched, event);
}

std::string ConfigurationDialog::settingsPath() const {
    return m_services.settingsFile;
}

// Returns false when the dialog must not open; for the console, m_programMustEnd then says whether
// the program has to stop.
bool ConfigurationDialog::prepare() {
    std::string queuePath;
    if (m_console) {
        queuePath = m_console->queueDirectory();
    } else {
        // The viewer has no queue to manage and cannot connect, so only the settings tab stays
        // usable and Connect is hidden.
        m_tabs->setTabEnabled(0, false);
        m_tabs->setCurrentIndex(1);
        m_connect->hide();
        if (!FileExists(settingsPath())) {
            m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                           Message(Msg::SettingsFileTyxIniNot));
            return false;
        }
        m_viewerSettings = Settings::read(settingsPath());
        // A settings file without an editor gets kDefaultEditor, which the editor field then shows
        // and saves like any edit.
        if (m_settings.get("DEFAULT_EDITOR").empty())
            m_settings.set("DEFAULT_EDITOR", kDefaultEditor);
        // QUEUE_PATH may start with "~"; the expanded folder is what the dialog shows and lists.
        queuePath = ExpandHome(m_settings.get("QUEUE_PATH"));
    }

    m_queuePath->setText(FromReportText(queuePath));
    m_queue.setPath(queuePath);
    m_queue.setListedTypes(ListedTypes::fromSettings(m_settings));
    // A missing folder ends the console's dialog and the program, but the viewer only warns and
    // goes on with empty lists.
    if (!DirectoryExists(queuePath)) {
        // The print server cannot go on without its folder; the viewer only shows the setting, which
        // this dialog can put right.
        if (m_console) {
            m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                           Message(Msg::QueueFolderCannotBeOpened) + " " +
                                               Message(Msg::ProgramWillEnd));
            m_programMustEnd = true;
            return false;
        }
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                       Message(Msg::QueueFolderCannotBeOpened));
    }
    refreshLists();

    const QString connection = FromReportText(m_model.connectionField());
    m_connectionFile->setText(connection);
    m_connectionFile->setToolTip(connection);
    m_test->setEnabled(!connection.isEmpty());
    m_connect->setEnabled(m_model.connectAllowed());
    m_interval->setText(FromReportText(m_settings.get("CHECK_EVERY")));
    m_editor->setText(FromReportText(m_settings.get("DEFAULT_EDITOR")));
    // The comparison ignores case: "y" or "Y" checks the box, and anything else, an empty value
    // included, leaves it unchecked.
    m_printTyx->setChecked(ToUpper(m_settings.get("PRINT_TYX")) == "Y");
    m_printTyd->setChecked(ToUpper(m_settings.get("PRINT_TYD")) == "Y");
    m_printTxt->setChecked(ToUpper(m_settings.get("PRINT_TXT")) == "Y");
    // The snapshot is taken only after the fields are filled, since setting the editor text writes
    // DEFAULT_EDITOR into m_settings.
    m_shown = m_settings;
    return true;
}

void ConfigurationDialog::run() {
    if (prepare())
        exec();
}

void ConfigurationDialog::refreshLists() {
    ShowNames(m_held, m_queue.heldReports());
    ShowNames(m_released, m_queue.releasedReports());
    // The lists were just cleared, so the delete and preview buttons are switched off until
    // something is selected again.
    listSelectionChanged();
}

void ConfigurationDialog::listSelectionChanged() {
    const bool held = !m_held->selectedItems().isEmpty();
    const bool released = !m_released->selectedItems().isEmpty();
    m_deleteHeld->setEnabled(held);
    m_previewHeld->setEnabled(held);
    m_deleteReleased->setEnabled(released);
    m_previewReleased->setEnabled(released);
}

void ConfigurationDialog::hold() {
    // "<<" moves the reports selected in the released list back to held; release() moves selected
    // held ones the other way.
    m_queue.holdSelected(SelectedNames(m_released));
    refreshLists();
}

void ConfigurationDialog::release() {
    m_queue.releaseSelected(SelectedNames(m_held));
    refreshLists();
}

void ConfigurationDialog::deleteSelected(QListWidget* list) {
    m_queue.deleteSelected(SelectedNames(list), m_services.dialogs);
    refreshLists();
}

void ConfigurationDialog::preview(QListWidget* list) {
    // Previewing is skipped while the console's FTP transfer is busy, and when no preview service
    // is set; of several selected names only the first is shown.
    if (m_console && m_console->ftpTransferBusy())
        return;
    const std::vector<std::string> names = SelectedNames(list);
    if (names.empty() || !m_services.preview)
        return;
    m_services.preview(m_settings, m_queue.file(names.front()));
}

void ConfigurationDialog::typeListed(const char* printSetting, bool listed) {
    // The model changes the setting and returns the new set of types, which both the dialog's
    // queue view and the console then list.
    const ListedTypes types = m_model.setTypeListed(printSetting, listed);
    m_queue.setListedTypes(types);
    refreshLists();
    if (m_console)
        m_console->setListedTypes(types);
}

void ConfigurationDialog::browseQueueDirectory() {
    chooseQueueDirectory(ToCoreText(QFileDialog::getExistingDirectory(
        this, MessageText(Msg::ChooseTheQueueFolder), FromReportText(m_queue.path()))));
}

void ConfigurationDialog::chooseQueueDirectory(const std::string& folder) {
    // An empty folder means the folder dialog was cancelled.
    if (folder.empty())
        return;
    // A folder ending in '/', such as "/" itself, is refused, so the root can never become the
    // queue.
    if (folder.back() == '/') {
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::ProgramName),
                                       Message(Msg::RootFolderCannotBeQueue));
        return;
    }
    // The new folder goes to the view, the QUEUE_PATH setting, the shown path and the console
    // together, so all of them list the same folder.
    m_queue.setPath(folder);
    m_settings.set("QUEUE_PATH", folder);
    m_queuePath->setText(FromReportText(folder));
    refreshLists();
    if (m_console)
        m_console->setQueueDirectory(folder);
}

void ConfigurationDialog::browseEditor() {
    QString program = QFileDialog::getOpenFileName(this, MessageText(Msg::ReportEditor));
    if (program.isEmpty())
        return;
    // The editor setting is a command line: a path with blanks is quoted so it stays one word.
    if (program.contains(QLatin1Char(' ')))
        program = QLatin1Char('"') + program + QLatin1Char('"');
    // Setting the text fires textChanged, which stores the command in DEFAULT_EDITOR; "/opt/My
    // Editor/ed" is stored as "\"/opt/My Editor/ed\"".
    m_editor->setText(program);
}

void ConfigurationDialog::browseConnectionFile() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, MessageText(Msg::ConnectionFile), FromReportText(m_queue.path()),
                                     DialogFilters(Message(Msg::ConnectionFilesFilter)));
    // A cancelled dialog, or a result equal to the filter pattern "*.cnx", leaves the field
    // untouched.
    if (chosen.isEmpty() || chosen == QLatin1String("*.cnx"))
        return;
    m_connectionFile->setText(chosen);
    connectionFieldEdited();
    // Selecting the text and focusing the field means the chosen path is committed through
    // leaveConnectionField() once focus moves on.
    m_connectionFile->selectAll();
    m_connectionFile->setFocus();
}

void ConfigurationDialog::connectionFieldEdited() {
    // The model records the edit; the tool tip follows the text, Test needs a non-empty field, and
    // Connect asks the model again.
    m_model.connectionFieldEdited();
    const QString text = m_connectionFile->text();
    m_connectionFile->setToolTip(text);
    m_test->setEnabled(!text.isEmpty());
    m_connect->setEnabled(m_model.connectAllowed());
}

void ConfigurationDialog::leaveConnectionField() {
    // Nothing happens unless the field was edited since it was last left, so the several ways of
    // leaving it act once.
    if (!m_model.connectionFieldChanged())
        return;
    // The model returns the text the field should show from now on, and whether FTP polling has
    // stopped because no connection file is given.
    const auto left = m_model.leaveConnectionField(ToCoreText(m_connectionFile->text()));
    const QString text = FromReportText(left.text);
    m_connectionFile->setText(text);
    m_connectionFile->setToolTip(text);
    m_connect->setEnabled(m_model.connectAllowed());
    if (left.pollingStopped) {
        m_services.dialogs.showMessage(MessageIcon::Information, Message(Msg::FTPPolling),
                                       Message(Msg::NoConnectionFileGivenFTP));
        if (m_console)
            m_console->stopFtpPolling();
    }
}

void ConfigurationDialog::leaveIntervalField() {
    if (!m_intervalEdited)
        return;
    // The flag is cleared before the check, so the focus lost to the error box, and the setFocus()
    // after it, do not show the message again.
    m_intervalEdited = false;
    // True means the interval is out of range; the model is also told whether a connection file is
    // given.
    if (m_model.leaveIntervalField(ToCoreText(m_interval->text()), !m_connectionFile->text().isEmpty())) {
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                       Message(Msg::CheckIntervalRange));
        m_interval->setFocus();
    }
}

void ConfigurationDialog::startConnectionEditor() {
    // The editor is installed beside the running program; the program directory may be TYX_HOME, which
    // holds the settings only.
    const std::string beside = ToCoreText(QCoreApplication::applicationDirPath());
    if (!m_services.processes.startDetached(JoinPath(beside, "tyxconnect"), {}))
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::ConnectionEditor),
                                       Message(Msg::ConnectionEditorTyxconnectCannotBe));
}

void ConfigurationDialog::testConnection() {
    // The field is committed first, so the test reads the path as the model left it; an empty path
    // tests nothing.
    leaveConnectionField();
    const std::string path = ToCoreText(m_connectionFile->text());
    if (path.empty())
        return;
    // ReadConnectionFile may give no connection, and the tester gets that empty result too; the
    // model decides from its outcome whether Connect is allowed.
    m_model.testFinished(m_tester(ReadConnectionFile(path)));
    m_connect->setEnabled(m_model.connectAllowed());
}

void ConfigurationDialog::connectNow() {
    // Committing both fields first makes pollSeconds() and the connection path reflect what was
    // just typed.
    leaveConnectionField();
    leaveIntervalField();
    if (!m_model.connectAllowed())
        return;
    m_model.connected();
    // Test and Connect are switched off before the file is read and stay off when it cannot be
    // opened.
    m_test->setEnabled(false);
    m_connect->setEnabled(false);
    // The file read is the one the settings name, not the field text; only a console then
    // connects, and the viewer stops here.
    const std::optional<ConnectionFile> connection = ReadConnectionFile(m_settings.connectionFilePath());
    if (!connection) {
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::ErrorLoadingFile),
                                       Message(Msg::FileCannotBeOpenedCheck));
        return;
    }
    if (m_console)
        m_console->connectFtp(*connection, m_model.pollSeconds());
}

void ConfigurationDialog::showFileTypeSettings() {
    FileTypeSettingsDialog(m_settings, m_services.printers, m_services.dialogs, this).exec();
}

void ConfigurationDialog::saveConfiguration() {
    // Edits still in the fields are committed before anything is written.
    leaveConnectionField();
    leaveIntervalField();
    // The console may work in a folder of its command line (-P) rather than in QUEUE_PATH: the folder it
    // works in, which the dialog shows, is the one saved. A QUEUE_PATH that names it ("~/q") stays.
    if (m_console && ExpandHome(m_settings.get("QUEUE_PATH")) != m_console->queueDirectory())
        m_settings.set("QUEUE_PATH", m_console->queueDirectory());
    // Keys added or changed in the file by hand since the dialog opened stay as they are.
    const Settings inFile = FileExists(settingsPath()) ? Settings::read(settingsPath()) : m_shown;
    // m_shown moves on only when the write succeeds, so after a failed write the next save
    // compares against the same snapshot and writes the same changes again.
    if (WriteSettings(settingsPath(), SettingsToSave(inFile, m_shown, m_settings), m_services.clock,
                      m_services.dialogs))
        m_shown = m_settings;
}

} // namespace tyx
