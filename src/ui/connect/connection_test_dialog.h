#pragma once

#include "connect/connection_file.h"

#include <QDialog>
#include <optional>

namespace tyx {

// `testingcnx`: the modal window in which a connection is tested. Both programs open it; the verdict
// is shown in a message box and kept for the caller. Its Cancel stops the test without a verdict.
class ConnectionTestDialog : public QDialog {
public:
    // connection is nothing when the connection data could not be read.
    ConnectionTestDialog(std::optional<ConnectionFile> connection, QWidget* parent = nullptr);

    // Shows the window, runs the test and returns its verdict once the window has closed; false when
    // cancelled.
    bool run();

private:
    std::optional<ConnectionFile> m_connection;
    bool m_passed = false;
};

} // namespace tyx
