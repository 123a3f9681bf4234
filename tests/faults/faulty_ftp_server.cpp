#include "faults/faulty_ftp_server.h"

#include "fakes/local_ports.h"
#include "fakes/run_program.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace tyx::test {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(20);

} // namespace

FaultyFtpServer::FaultyFtpServer(int bytesPerSecond) : m_port(FreePort()) {
    // The system's interpreter: the Debian package installs pyftpdlib for it.
    m_pid = StartProgram({"/usr/bin/python3", DataFile("faulty_ftp_server.py"), std::to_string(m_port),
                          m_root.path(), m_state.path(), std::to_string(bytesPerSecond)});
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (m_pid > 0 && !m_running && std::chrono::steady_clock::now() < deadline) {
        m_running = Answers(m_port);
        if (!m_running)
            std::this_thread::sleep_for(kPollStep);
    }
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
