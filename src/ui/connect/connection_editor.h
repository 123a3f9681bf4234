#pragma once

#include "common/message_id.h"

#include <QMainWindow>

class QLineEdit;
class QStatusBar;

namespace tyx {

class UserDialogs;
struct ConnectionFile;

// `connect01`: the window in which FTP connection files are created, opened, edited, saved and tested.
class ConnectionEditor : public QMainWindow {
public:
    // Questions and message boxes go through dialogs (kept by the caller).
    explicit ConnectionEditor(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The file commands of the menus. Without a chosen name the file dialog asks for one; an empty
    // name is a cancelled dialog.
    void newConnection();
    void openConnection(const QString& chosen = QString());
    bool save();
    bool saveAs(const QString& chosen = QString());
    void testConnection();
    // True when the window may close: no changes, or the question about them answered Save (and saved)
    // or Discard; Cancel keeps the window open.
    bool mayClose();

    QString fileName() const { return m_fileName; }
    bool dirty() const { return m_dirty; }
    ConnectionFile fields() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void updateCaption();
    void showStatus(Msg message);
    void remoteDirectoryEdited(const QString& text);
    bool saveChangesFirst();
    QString askFileName(bool forSaving);

    UserDialogs& m_dialogs;
    QLineEdit* m_host;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_queueDir;
    QString m_fileName; // empty while untitled
    bool m_dirty = false;
};

} // namespace tyx
