#pragma once

#include "connect/ftp_client.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tyx {

// FtpClient on libcurl. Transfers run one after another on a worker thread that keeps one curl handle,
// so the operations of a poll share one logged-in control connection; each completion is handed back
// to the thread that owns this object through its event loop. Passive mode.
class CurlFtpClient : public FtpClient {
public:
    CurlFtpClient();
    ~CurlFtpClient() override;
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;

    void setServer(const FtpServer& server) override;
    void listNames(const std::string& remoteDirectory, Listed done) override;
    void download(const std::string& remotePath, const std::string& localPath, Done done) override;
    void upload(const std::string& localPath, const std::string& remotePath, Done done) override;
    void remove(const std::string& remotePath, Done done) override;
    FtpFailure lastFailure() const override;

private:
    class Session;
    using Job = std::function<void(Session&)>;

    void enqueue(Job job);
    void run();
    // Runs report on the owner's thread, unless this client is gone by then, with lastFailure() telling
    // why the operation failed (nothing when ok).
    void post(bool ok, FtpFailure failure, std::function<void()> report);

    FtpServer m_server;
    FtpFailure m_lastFailure; // read and written on the owner's thread only
    QObject m_receiver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::atomic<bool> m_abort = false; // ends a running transfer when the client goes away
    std::thread m_worker;
};

} // namespace tyx
