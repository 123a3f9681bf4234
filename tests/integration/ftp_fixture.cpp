#include "integration/ftp_fixture.h"

#include "fakes/local_ports.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"

#include <chrono>
#include <string>
#include <unistd.h>

namespace tyx::test {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);

// The Debian package installs the module for the system's interpreter, which a user-level python3
// earlier on PATH may not see.
std::string Python() {
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

} // namespace

FtpFixture::FtpFixture() : m_port(FreePort()) {
    m_pid = StartProgram({Python(), "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(m_port), "-u",
                          "user", "-P", "pass", "-d", m_root.path(), "-w"});
    m_running = m_pid > 0 && WaitUntil([this] { return Answers(m_port); }, kStartWait);
}

FtpFixture::~FtpFixture() {
    StopProgram(m_pid);
}

std::string FtpFixture::host() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

} // namespace tyx::test
