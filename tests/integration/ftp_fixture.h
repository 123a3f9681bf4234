#pragma once

#include "fakes/test_support.h"

#include <string>
#include <sys/types.h>

namespace tyx::test {

// A real FTP server (pyftpdlib) on 127.0.0.1 and a free port, serving a fresh folder with write access
// for "user"/"pass". Started by the constructor, stopped by the destructor; both wait a bounded time.
class FtpFixture {
public:
    FtpFixture();
    ~FtpFixture();
    FtpFixture(const FtpFixture&) = delete;
    FtpFixture& operator=(const FtpFixture&) = delete;

    // True when the server answers.
    bool running() const { return m_running; }
    // "127.0.0.1:port", as a connection's host.
    std::string host() const;
    // The folder the server shows as "/".
    const TemporaryFolder& root() const { return m_root; }

private:
    TemporaryFolder m_root;
    int m_port = 0;
    pid_t m_pid = -1;
    bool m_running = false;
};

} // namespace tyx::test
