/*
 * A main window that edits one FTP connection. It has four fields, a File menu for new, open,
 * save, save as, test and exit, and a Help menu with the about box. m_dirty tracks unsaved edits,
 * and saveChangesFirst asks about them before New, Open and closing; a save that was wanted but
 * failed stops those actions. Save checks the fields and then writes them through
 * WriteConnectionFile. m_fileName holds the current file and feeds the caption.
 */
#include "connect/ui/connection_editor.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "connect/connection_file.h"
#include "connect/ui/connection_about.h"
#include "connect/ui/connection_test_dialog.h"
#include "platform/qt_text.h"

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
    // For example, "Connections|*.cnx|All|*.*" becomes "Connections (*.cnx);;All (*.*)". A
    // trailing piece without a pattern is dropped.
    const QStringList pieces = stored.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < pieces.size(); i += 2)
        filters << pieces[i] + " (" + pieces[i + 1] + ")";
    return filters.join(";;");
}

// name with ending appended unless it already ends so, in any case.
QString WithEnding(const QString& name, const QString& ending) {
    // Only the last four characters are compared, so this suits four-character endings. For
    // example, "a.CNX" stays as it is, while "a.txt" becomes "a.txt.cnx".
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
    form->addRow(MessageText(244), m_host);
    form->addRow(MessageText(245), m_user);
    form->addRow(MessageText(246), m_password);
    form->addRow(MessageText(247), m_queueDir);
    setCentralWidget(central);
    // Room for a host with its port and a folder path without scrolling.
    for (QLineEdit* field : {m_host, m_user, m_password, m_queueDir})
        field->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    buildMenus();

    for (QLineEdit* field : {m_host, m_user, m_password, m_queueDir})
        field->installEventFilter(this);
    for (QLineEdit* field : {m_host, m_user, m_password})
        connect(field, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
    connect(m_queueDir, &QLineEdit::textEdited, this,
            [this](const QString& text) { remoteDirectoryEdited(text); });

    updateCaption();
    showStatus(261);
    m_host->setFocus();
}

void ConnectionEditor::buildMenus() {
    QMenu* file = menuBar()->addMenu(MessageText(249));
    file->setObjectName("file");
    // Adds a named action with its shortcut to a menu and connects it to the given lambda.
    const auto add = [this](QMenu* menu, const char* name, int message, QKeySequence shortcut, auto work) {
        QAction* action = menu->addAction(MessageText(message));
        action->setObjectName(name);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, work);
    };
    add(file, "newconnection", 250, QKeySequence::New, [this] { newConnection(); });
    add(file, "openconnection", 251, QKeySequence::Open, [this] { openConnection(); });
    add(file, "save", 252, QKeySequence::Save, [this] { save(); });
    add(file, "saveas", 253, QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    add(file, "testconnection", 254, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { testConnection(); });
    file->addSeparator();
    add(file, "exitt", 255, QKeySequence::Quit, [this] { close(); });
    QMenu* help = menuBar()->addMenu(MessageText(256));
    help->setObjectName("help");
    // The about box is modal and lives only for this call.
    add(help, "about", 257, QKeySequence::HelpContents, [this] { ConnectionAbout(this).exec(); });
}

ConnectionFile ConnectionEditor::fields() const {
    // The raw field texts are returned untrimmed; save and the encoder trim them.
    return {Core(m_host), Core(m_user), Core(m_password), Core(m_queueDir)};
}

void ConnectionEditor::updateCaption() {
    // Message 248 stands in for the name while no file has been chosen.
    setWindowTitle((m_fileName.isEmpty() ? MessageText(248) : m_fileName) + " - " + MessageText(243));
}

void ConnectionEditor::showStatus(int message) {
    statusBar()->showMessage(MessageText(message));
}

void ConnectionEditor::remoteDirectoryEdited(const QString& text) {
    m_dirty = true;
    if (!text.contains('\\'))
        return;
    // Folders on the server are separated by "/": a typed "\" is entered as "/".
    const int cursor = m_queueDir->cursorPosition();
    // Swapping one character for another keeps the length, so the saved cursor position is still
    // valid. setText moves the cursor to the end, which is why it is set back here.
    m_queueDir->setText(QString(text).replace('\\', '/'));
    m_queueDir->setCursorPosition(cursor);
    // This box takes the focus away; eventFilter keeps the text unselected when the focus comes
    // back.
    m_dialogs.showMessage(MessageIcon::Information, Message(243), Message(262));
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
    const QString filter = DialogFilter(MessageText(260));
    // Cancelling either dialog returns an empty string, which the callers treat as no choice.
    return forSaving ? QFileDialog::getSaveFileName(this, MessageText(253), "*.cnx", filter)
                     : QFileDialog::getOpenFileName(this, MessageText(251), "*.cnx", filter);
}

bool ConnectionEditor::saveChangesFirst() {
    // Returns true, meaning go on, when nothing changed or the user answers No. On Yes, the result
    // of save decides.
    if (!m_dirty || !m_dialogs.askYesNo(MessageIcon::Question, Message(259), Message(258)))
        return true;
    return save();
}

void ConnectionEditor::openConnection(const QString& chosen) {
    // When the changes were to be saved and could not be, opening another file would lose them.
    if (!saveChangesFirst())
        return;
    // A null name means ask the user; any other name skips the dialog and is trimmed like a picked
    // one.
    const QString picked = (chosen.isNull() ? askFileName(false) : chosen).trimmed();
    // An empty name or the untouched "*.cnx" pattern counts as cancelled.
    if (picked.isEmpty() || picked == "*.cnx")
        return;
    const QString name = WithEnding(picked, ".CNX");
    const auto connection = ReadConnectionFile(ToCoreText(name));
    // The fields, the file name and m_dirty all stay as they were.
    if (!connection) {
        // The previous connection stays, under its own name.
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(41));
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
    showStatus(261);
}

bool ConnectionEditor::save() {
    // Without a name, saveAs asks for one, stores it and calls save again.
    if (m_fileName.isEmpty())
        return saveAs();
    const ConnectionFile connection = fields();
    // The checks run in order: a lone "/", an empty host, an empty remote directory, then a field
    // holding "|". The first failure alone is reported.
    if (Trim(connection.remoteDirectory) == "/") {
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(263));
        return false;
    }
    if (Trim(connection.host).empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(264));
        m_host->setFocus();
        return false;
    }
    if (Trim(connection.remoteDirectory).empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(265));
        return false;
    }
    if (const int field = FieldHoldingSeparator(connection)) {
        // The label names the field, without its colon.
        const std::pair<QLineEdit*, int> labelled[] = {
            {m_host, 244}, {m_user, 245}, {m_password, 246}, {m_queueDir, 247}};
        // The field number counts from 1, so it is one past its index in labelled.
        const auto [edit, label] = labelled[field - 1];
        // For example, a label "Host:" becomes "Host".
        std::string name = Trim(Message(label));
        if (name.ends_with(':'))
            name.pop_back();
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(353) + " " + name);
        edit->setFocus();
        return false;
    }
    // The current clock time chooses the key of the stored line.
    if (!WriteConnectionFile(ToCoreText(m_fileName), connection, SystemClock())) {
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(41));
        return false;
    }
    showStatus(261);
    m_host->setFocus();
    m_dirty = false;
    return true;
}

bool ConnectionEditor::saveAs(const QString& chosen) {
    const QString name = (chosen.isNull() ? askFileName(true) : chosen).trimmed();
    if (name.isEmpty() || name == "*.cnx")
        return false;
    // The new name is kept even if save fails, so a later Save writes there without asking.
    m_fileName = WithEnding(name, ".cnx");
    updateCaption();
    const bool saved = save();
    showStatus(261);
    return saved;
}

void ConnectionEditor::testConnection() {
    showStatus(236);
    const ConnectionFile connection = fields();
    // A host and a remote directory are required before any test; a missing user name hands the
    // dialog nothing to test.
    if (Trim(connection.host).empty() || Trim(connection.remoteDirectory).empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(243), Message(266));
    } else {
        // Without a user name there is nothing to log in with: the test says the data is unusable.
        std::optional<ConnectionFile> tested;
        if (!Trim(connection.user).empty())
            tested = connection;
        ConnectionTestDialog(tested, this).run();
    }
    showStatus(243);
}

bool ConnectionEditor::mayClose() {
    return saveChangesFirst();
}

void ConnectionEditor::closeEvent(QCloseEvent* event) {
    // Closing is refused only when the user wanted to save and the save failed.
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
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    if (field == m_queueDir && event->type() == QEvent::MouseButtonPress)
        m_dirty = true;
    // The event is always passed on, never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tyx
