#include "ui/connect/connection_test_dialog.h"

#include "connect/connection_test.h"
#include "platform/curl_ftp_client.h"
#include "platform/qt_text.h"
#include "platform/qt_user_dialogs.h"
#include "startup/temp_directory.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tyx {

ConnectionTestDialog::ConnectionTestDialog(std::optional<ConnectionFile> connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection)) {
    setObjectName("testingcnx");
    setWindowTitle(MessageText(Msg::ConnectionTest));
    auto* label = new QLabel(MessageText(Msg::TestingFTPConnectionPleaseWait), this);
    label->setObjectName("Label1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    // Cancel (and Esc) end the test where it stands: the running transfer is aborted when the client goes
    // with run(), and no verdict is shown.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setModal(true);
}

bool ConnectionTestDialog::run() {
    CurlFtpClient client;
    QtUserDialogs dialogs(this);
    FtpConnectionTest test(client, dialogs, TempDirectory());
    // The test starts once the window is on screen, so the operator sees what is going on.
    QTimer::singleShot(0, this, [&] {
        test.start(m_connection, [this](bool passed) {
            m_passed = passed;
            accept();
        });
    });
    exec();
    return m_passed;
}

} // namespace tyx
