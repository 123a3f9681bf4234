#pragma once

#include <functional>
#include <string>

namespace tyx {

// Where and as whom FTP operations log in. host may carry a port ("host:port").
struct FtpServer {
    std::string host;
    std::string user;
    std::string password;
};

// Why an FTP operation failed, in the words of those who refused it. Both come from outside and are
// shown only through FtpFailureText.
struct FtpFailure {
    std::string error;       // the transfer library's or the system's description ("Access denied: 530")
    std::string serverReply; // the server's last reply line ("530 Login incorrect."), when one came
};

// The FTP operations the console and the connection test need. Each operation runs in the background
// and reports once, on the caller's thread, through its callback; one operation at a time is expected.
// Remote paths are as the user typed the remote directory, a "/" and the file name.
class FtpClient {
public:
    using Done = std::function<void(bool ok)>;
    using Listed = std::function<void(bool ok, const std::string& names)>;

    virtual ~FtpClient() = default;
    // The server the next operations use.
    virtual void setServer(const FtpServer& server) = 0;
    // The bare names in a remote directory, one a line as the server sends them.
    virtual void listNames(const std::string& remoteDirectory, Listed done) = 0;
    // Fetches a remote file into localPath; on failure localPath holds nothing.
    virtual void download(const std::string& remotePath, const std::string& localPath, Done done) = 0;
    // Stores localPath on the server, replacing a remote file of that name.
    virtual void upload(const std::string& localPath, const std::string& remotePath, Done done) = 0;
    // Deletes a remote file.
    virtual void remove(const std::string& remotePath, Done done) = 0;
    // Why the operation whose callback is running failed; empty after a success.
    virtual FtpFailure lastFailure() const = 0;
};

} // namespace tyx
