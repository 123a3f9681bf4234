#pragma once

#include "fakes/test_support.h"

#include <string>
#include <sys/types.h>

namespace tyx::test {

// An FTP server on 127.0.0.1 that misbehaves on purpose (tests/data/faulty_ftp_server.py): downloads
// throttled to a rate, and the first download of a file named abort*, cut* or short* broken half way
// (a 426 answer, a dead session, a false 226). Serves a fresh folder for "user"/"pass"; started by the
// constructor, stopped by the destructor.
class FaultyFtpServer {
public:
    // bytesPerSecond: the download rate of every transfer, 0 for none.
    explicit FaultyFtpServer(int bytesPerSecond = 0);
    ~FaultyFtpServer();
    FaultyFtpServer(const FaultyFtpServer&) = delete;
    FaultyFtpServer& operator=(const FaultyFtpServer&) = delete;

    bool running() const { return m_running; }
    // "127.0.0.1:port", as a connection's host.
    std::string host() const;
    // True once the server has broken the first download of name (a bare file name).
    bool brokeDownloadOf(const std::string& name) const;
    // The folder the server shows as "/".
    const TemporaryFolder& root() const { return m_root; }

private:
    TemporaryFolder m_root;
    TemporaryFolder m_state;
    int m_port = 0;
    pid_t m_pid = -1;
    bool m_running = false;
};

} // namespace tyx::test
