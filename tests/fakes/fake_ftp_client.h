#pragma once

#include "common/files.h"
#include "connect/ftp_client.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tyx::test {

// An FTP server in memory. Operations wait in a queue until the test completes them, as a real
// transfer finishes later, and each failure has the reason in refusal; every operation is logged ("LIST dir",
// "GET path", "PUT path", "DELE path").
class FakeFtpClient : public FtpClient {
public:
    void setServer(const FtpServer& server) override { this->server = server; }
    void listNames(const std::string& remoteDirectory, Listed done) override {
        log.push_back("LIST " + remoteDirectory);
        m_pending.push_back([this, remoteDirectory, done] {
            std::string names;
            for (const std::string& line : extraListing)
                names += line + "\r\n";
            for (const auto& [path, bytes] : files)
                if (path.rfind(remoteDirectory + "/", 0) == 0)
                    names += path.substr(remoteDirectory.size() + 1) + "\r\n";
            note(!refuseListing);
            done(!refuseListing, refuseListing ? std::string() : names);
        });
    }
    void download(const std::string& remotePath, const std::string& localPath, Done done) override {
        log.push_back("GET " + remotePath);
        m_pending.push_back([this, remotePath, localPath, done] {
            const auto found = files.find(remotePath);
            const bool ok = found != files.end() && !failingDownloads.count(remotePath) &&
                            WriteFileBytes(localPath, found->second);
            if (!ok)
                std::remove(localPath.c_str());
            note(ok);
            done(ok);
        });
    }
    void upload(const std::string& localPath, const std::string& remotePath, Done done) override {
        log.push_back("PUT " + remotePath);
        m_pending.push_back([this, localPath, remotePath, done] {
            const auto bytes = ReadFileBytes(localPath);
            const bool ok = !refuseUploads && bytes.has_value();
            if (ok)
                files[remotePath] = *bytes;
            note(ok);
            done(ok);
        });
    }
    void remove(const std::string& remotePath, Done done) override {
        log.push_back("DELE " + remotePath);
        m_pending.push_back([this, remotePath, done] {
            const bool ok = !refuseDeletes && files.erase(remotePath) == 1;
            note(ok);
            done(ok);
        });
    }

    FtpFailure lastFailure() const override { return m_lastFailure; }

    bool pending() const { return !m_pending.empty(); }
    // Finishes the oldest waiting operation.
    void completeNext() {
        auto operation = std::move(m_pending.front());
        m_pending.pop_front();
        operation();
    }
    // Finishes operations until none waits (operations started by completions included).
    void completeAll() {
        while (pending())
            completeNext();
    }

    FtpServer server;
    std::map<std::string, std::string> files; // remote path -> bytes
    std::vector<std::string> extraListing;    // lines listed before the files
    std::set<std::string> failingDownloads;
    bool refuseListing = false;
    bool refuseUploads = false;
    bool refuseDeletes = false;
    std::vector<std::string> log;
    FtpFailure refusal{"Access denied", "550 Permission denied."}; // why every failed operation failed

private:
    void note(bool ok) { m_lastFailure = ok ? FtpFailure{} : refusal; }

    FtpFailure m_lastFailure;
    std::deque<std::function<void()>> m_pending;
};

} // namespace tyx::test
