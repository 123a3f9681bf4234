/*
 * Implements the main window that edits the four fields of a connection file (host, user name,
 * password and the queue folder on the server) and saves, opens and tests them. m_dirty records
 * unsaved edits. New, Open and closing all go through saveChangesFirst, which may save or may stop
 * the action. Save validates the fields before writing. Save as first fixes the file name and then
 * calls Save, and Test passes the fields to ConnectionTestDialog. An event filter on the fields
 * selects their text when they get the focus.
 */
#include "ui/connect/connection_editor.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "connect/connection_file.h"
#include "platform/qt_text.h"
#include "ui/connect/connection_about.h"
#include "ui/connect/connection_test_dialog.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace tyx {

namespace {

std::string Core(const QLineEdit* field) {
    return ToCoreText(field->text());
}

// The stored filter "Description|pattern|Description|pattern" as a file dialog filter.
QString DialogFilter(const QString& stored) {
    // For example, "Connections|*.cnx|All|*.*" becomes "Connections (*.cnx);;All (*.*)"; a
    // description left without a pattern is dropped.
    const QStringList pieces = stored.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < pieces.size(); i += 2)
        filters << pieces[i] + " (" + pieces[i + 1] + ")";
    return filters.join(";;");
}

// name with ending appended unless it already ends so, in any case.
QString WithEnding(const QString& name, const QString& ending) {
    // Compares only the last four characters, so it suits four-character endings such as ".cnx":
    // "a.Cnx" stays as it is, and "conn" becomes "conn.CNX".
    return name.right(4).toUpper() == ending.toUpper() ? name : name + ending;
}

} // namespace

ConnectionEditor::ConnectionEditor(UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_host(new QLineEdit), m_user(new QLineEdit),
      m_password(new QLineEdit), m_queueDir(new QLineEdit) {
    setObjectName("connect01");
    m_host->setObjectName("host_crt");
    m_user->setObjectName("username_crt");
    m_password->setObjectName("password_crt");
    m_password->setEchoMode(QLineEdit::Password);
    m_queueDir->setObjectName("queue_dir");

    auto* central = new QWidget;
    auto* form = new QFormLayout(central);
    form->addRow(MessageText(Msg::FTPHost), m_host);
    form->addRow(MessageText(Msg::UserName), m_user);
    form->addRow(MessageText(Msg::Password), m_password);
    form->addRow(MessageText(Msg::QueueFolderOnServer), m_queueDir);
    setCentralWidget(central);
    // Room for a host with its port and a folder path without scrolling.
    for (QLineEdit* field : {m_host, m_user, m_password, m_queueDir})
        field->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    buildMenus();

    // Every field gets the select-on-focus filter.
    for (QLineEdit* field : {m_host, m_user, m_password, m_queueDir})
        field->installEventFilter(this);
    // Edits to the host, user and password fields only mark the connection dirty; the queue folder
    // goes through remoteDirectoryEdited, which also rewrites backslashes.
    for (QLineEdit* field : {m_host, m_user, m_password})
        connect(field, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
    connect(m_queueDir, &QLineEdit::textEdited, this,
            [this](const QString& text) { remoteDirectoryEdited(text); });

    updateCaption();
    showStatus(Msg::Ready);
    m_host->setFocus();
}

void ConnectionEditor::buildMenus() {
    QMenu* file = menuBar()->addMenu(MessageText(Msg::File));
    file->setObjectName("file");
    const auto add = [this](QMenu* menu, const char* name, Msg message, QKeySequence shortcut, auto work) {
        QAction* action = menu->addAction(MessageText(message));
        action->setObjectName(name);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, work);
    };
    add(file, "newconnection", Msg::NewConnection, QKeySequence::New, [this] { newConnection(); });
    add(file, "openconnection", Msg::ConnectOpen, QKeySequence::Open, [this] { openConnection(); });
    add(file, "save", Msg::Save, QKeySequence::Save, [this] { save(); });
    add(file, "saveas", Msg::SaveAs, QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    add(file, "testconnection", Msg::ConnectTestConnection, QKeySequence(Qt::CTRL | Qt::Key_T),
        [this] { testConnection(); });
    file->addSeparator();
    add(file, "exitt", Msg::ConnectExit, QKeySequence::Quit, [this] { close(); });
    QMenu* help = menuBar()->addMenu(MessageText(Msg::ConnectHelp));
    help->setObjectName("help");
    add(help, "about", Msg::ConnectAbout, QKeySequence::HelpContents,
        [this] { ConnectionAbout(this).exec(); });
}

ConnectionFile ConnectionEditor::fields() const {
    return {Core(m_host), Core(m_user), Core(m_password), Core(m_queueDir)};
}

void ConnectionEditor::updateCaption() {
    setWindowTitle((m_fileName.isEmpty() ? MessageText(Msg::Untitled) : m_fileName) + " - " +
                   MessageText(Msg::TyxConnectionEditor));
}

void ConnectionEditor::showStatus(Msg message) {
    statusBar()->showMessage(MessageText(message));
}

void ConnectionEditor::remoteDirectoryEdited(const QString& text) {
    m_dirty = true;
    if (!text.contains('\\'))
        return;
    // Folders on the server are separated by "/": a typed "\" is entered as "/".
    const int cursor = m_queueDir->cursorPosition();
    m_queueDir->setText(QString(text).replace('\\', '/'));
    m_queueDir->setCursorPosition(cursor);
    m_dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxConnectionEditor),
                          Message(Msg::FoldersOnFTPServerSeparated));
}

void ConnectionEditor::newConnection() {
    // Typed fields are asked about as at closing: New must not throw them away unasked.
    if (!saveChangesFirst())
        return;
    m_fileName.clear();
    m_dirty = false;
    for (QLineEdit* field : {m_host, m_user, m_password, m_queueDir})
        field->clear();
    m_host->setFocus();
    updateCaption();
}

QString ConnectionEditor::askFileName(bool forSaving) {
    const QString filter = DialogFilter(MessageText(Msg::ConnectFilesFilter));
    // The default name "*.cnx" is passed to the file dialog; a result still equal to it counts as
    // a cancel in openConnection and saveAs.
    return forSaving ? QFileDialog::getSaveFileName(this, MessageText(Msg::SaveAs), "*.cnx", filter)
                     : QFileDialog::getOpenFileName(this, MessageText(Msg::ConnectOpen), "*.cnx", filter);
}

bool ConnectionEditor::saveChangesFirst() {
    if (!m_dirty)
        return true;
    // Yes continues only if the save succeeds, so a failed validation or write stops the caller;
    // No continues and drops the edits; Cancel stops.
    switch (m_dialogs.askSaveChanges(Message(Msg::SaveChanges), Message(Msg::ConnectionChangedSaveChanges))) {
    case Answer::Yes:
        return save();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void ConnectionEditor::openConnection(const QString& chosen) {
    // When the changes were to be saved and could not be, opening another file would lose them.
    if (!saveChangesFirst())
        return;
    // A null chosen means asking the user; any other value, even an empty one, is used as given
    // after trimming.
    const QString picked = (chosen.isNull() ? askFileName(false) : chosen).trimmed();
    if (picked.isEmpty() || picked == "*.cnx")
        return;
    const QString name = WithEnding(picked, ".CNX");
    // On failure, the fields, file name and dirty flag all stay untouched.
    const auto connection = ReadConnectionFile(ToCoreText(name));
    if (!connection) {
        // The previous connection stays, under its own name.
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::FileCannotBeOpenedCheck));
        return;
    }
    m_host->setText(FromReportText(connection->host));
    m_user->setText(FromReportText(connection->user));
    m_password->setText(FromReportText(connection->password));
    m_queueDir->setText(FromReportText(connection->remoteDirectory));
    m_fileName = name;
    updateCaption();
    m_dirty = false;
    m_host->selectAll();
    m_host->setFocus();
    showStatus(Msg::Ready);
}

bool ConnectionEditor::save() {
    // Without a name, saveAs picks one and calls save again; that second call has a name, so it
    // does not loop.
    if (m_fileName.isEmpty())
        return saveAs();
    const ConnectionFile connection = fields();
    // Checks in order: a folder of only "/" after trimming, an empty host, an empty folder, then a
    // separator in any field. The first one that fails is reported.
    if (Trim(connection.remoteDirectory) == "/") {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::QueueFolderOnServerCannot));
        return false;
    }
    if (Trim(connection.host).empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::FTPHostMissingEnterHost));
        m_host->setFocus();
        return false;
    }
    if (Trim(connection.remoteDirectory).empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::QueueFolderOnServerMissing));
        return false;
    }
    // FieldHoldingSeparator returns 0 when no field holds a separator; otherwise its value from 1
    // to 4 indexes labelled, in the order host, user, password, folder.
    if (const int field = FieldHoldingSeparator(connection)) {
        // The label names the field, without its colon.
        const std::pair<QLineEdit*, Msg> labelled[] = {{m_host, Msg::FTPHost},
                                                       {m_user, Msg::UserName},
                                                       {m_password, Msg::Password},
                                                       {m_queueDir, Msg::QueueFolderOnServer}};
        const auto [edit, label] = labelled[field - 1];
        std::string name = Trim(Message(label));
        if (name.ends_with(':'))
            name.pop_back();
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::PipeInConnectionField) + " " + name);
        edit->setFocus();
        return false;
    }
    // When the write fails, m_dirty stays set, so closing still asks about the changes.
    if (!WriteConnectionFile(ToCoreText(m_fileName), connection, SystemClock())) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::FileCannotBeOpenedCheck));
        return false;
    }
    showStatus(Msg::Ready);
    m_host->setFocus();
    m_dirty = false;
    return true;
}

bool ConnectionEditor::saveAs(const QString& chosen) {
    const QString name = (chosen.isNull() ? askFileName(true) : chosen).trimmed();
    if (name.isEmpty() || name == "*.cnx")
        return false;
    // The new name and caption are kept even when the save then fails.
    m_fileName = WithEnding(name, ".cnx");
    updateCaption();
    const bool saved = save();
    showStatus(Msg::Ready);
    return saved;
}

void ConnectionEditor::testConnection() {
    showStatus(Msg::TestingFTPConnectionPleaseWait);
    const ConnectionFile connection = fields();
    // Host and queue folder are both required before any test runs.
    if (Trim(connection.host).empty() || Trim(connection.remoteDirectory).empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxConnectionEditor),
                              Message(Msg::EnterFTPHostQueueFolder));
    } else {
        // Without a user name there is nothing to log in with: the test says the data is unusable.
        std::optional<ConnectionFile> tested;
        if (!Trim(connection.user).empty())
            tested = connection;
        ConnectionTestDialog(tested, this).run();
    }
    showStatus(Msg::TyxConnectionEditor);
}

bool ConnectionEditor::mayClose() {
    return saveChangesFirst();
}

void ConnectionEditor::closeEvent(QCloseEvent* event) {
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

bool ConnectionEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::FocusIn) {
        // Moving into a field selects its text. Focus that comes back with the window, as after the box
        // about a typed "\", leaves text and cursor as they were: the next key must not replace the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // selectAll is posted to the event loop so it runs after the focus event has been handled,
        // not during it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    // Any mouse press in the queue folder field marks the connection dirty, even without an edit.
    if (field == m_queueDir && event->type() == QEvent::MouseButtonPress)
        m_dirty = true;
    // The filter never consumes an event.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tyx
