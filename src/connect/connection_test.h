#pragma once

#include "connect/ftp_client.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tyx {

class UserDialogs;
struct ConnectionFile;

// Tests an FTP connection: uploads a test file into the remote directory, downloads it, deletes it on
// the server twice and tries to download it once more. The test passes when the first download worked
// and the last did not. Each step starts when the previous operation has finished. A failed verdict
// carries the reason of the first failure among the steps expected to work (upload, first download,
// first delete). A login the server refuses ends the test at once: the steps after it would each log
// in with the same password again.
class FtpConnectionTest {
public:
    using Finished = std::function<void(bool passed)>;

    // The local test file lives in localFolder (the temporary directory).
    FtpConnectionTest(FtpClient& client, UserDialogs& dialogs, std::string localFolder);
    ~FtpConnectionTest();
    FtpConnectionTest(const FtpConnectionTest&) = delete;
    FtpConnectionTest& operator=(const FtpConnectionTest&) = delete;

    // Runs the test with connection, or reports unreadable connection data when there is none. The
    // verdict is shown in a message box and handed to finished.
    void start(const std::optional<ConnectionFile>& connection, Finished finished);
    // The local test file.
    std::string localFile() const;
    // The remote test file of a remote directory.
    static std::string remoteFile(const std::string& remoteDirectory);

private:
    void downloadFirst();
    void deleteFirst(bool ok);
    void deleteAgain();
    void downloadAgain();
    void conclude(bool ok);
    // Shows the verdict and hands it on.
    void tellVerdict(bool passed);
    // Keeps the reason of a failed step unless an earlier one is kept already.
    void noteFailure(bool ok);
    void finish(bool passed);
    FtpClient::Done step(std::function<void(bool)> next);

    FtpClient& m_client;
    UserDialogs& m_dialogs;
    std::string m_localFolder;
    std::string m_remoteFile;
    bool m_downloaded = false;
    std::string m_failureText; // appended to the failed verdict
    Finished m_finished;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tyx
