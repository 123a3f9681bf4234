/*
 * Runs the misbehaving FTP server as a separate Python process on a free loopback port, serving a
 * fresh root folder. It also gets a state folder, where brokeDownloadOf looks for a name.failed
 * file.
 */
#include "faults/faulty_ftp_server.h"

#include "fakes/local_ports.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"

#include <chrono>
#include <filesystem>

namespace tyx::test {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);

} // namespace

FaultyFtpServer::FaultyFtpServer(int bytesPerSecond) : m_port(FreePort()) {
    // The system's interpreter: the Debian package installs pyftpdlib for it.
    m_pid = StartProgram({"/usr/bin/python3", DataFile("faulty_ftp_server.py"), std::to_string(m_port),
                          m_root.path(), m_state.path(), std::to_string(bytesPerSecond)});
    // running stays false when the process did not start or the port gave no answer within 10
    // seconds.
    m_running = m_pid > 0 && WaitUntil([this] { return Answers(m_port); }, kStartWait);
}

FaultyFtpServer::~FaultyFtpServer() {
    StopProgram(m_pid);
}

bool FaultyFtpServer::brokeDownloadOf(const std::string& name) const {
    return std::filesystem::exists(m_state.file(name + ".failed"));
}

std::string FaultyFtpServer::host() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

} // namespace tyx::test
