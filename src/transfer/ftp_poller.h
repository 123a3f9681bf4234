#pragma once

#include "connect/ftp_client.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tyx {

class Timer;
class UserDialogs;
struct ConnectionFile;

// What the poller asks of the console around it. A hook left empty does nothing.
struct FtpPollerHooks {
    std::function<void()> runProcessingPass;   // one pass of the processing loop, at once
    std::function<void()> refreshDownloadList; // the list of files in transit
    std::function<std::string()> statusText;
    std::function<void(const std::string&)> showStatus;
    // A file was stored in the queue folder (its full path), and where it came from ("FTP host").
    std::function<void(const std::string& path, const std::string& origin)> arrived;
};

// Fetches reports and command files from a directory on an FTP server into the queue directory. Each
// poll lists the directory; when a name of a known type is listed, every listed file is downloaded
// ("PASA"), then each downloaded file is deleted on the server and has its line ends repaired
// ("BORRA"), and the processing loop runs one pass. A file is deleted on the server only when its
// download completed; it lands under a temporary name and takes its queue name just before its remote
// copy is deleted, so the processing loop goes on while files arrive.
class FtpPoller {
public:
    static constexpr int kDefaultPollMilliseconds = 20000;
    static constexpr int kTransferMilliseconds = 500;
    static constexpr std::size_t kMaximumNames = 1000;

    // pollTimer is `timerftp`, transferTimer `timerftp2`; both stay owned by the caller.
    FtpPoller(FtpClient& client, Timer& pollTimer, Timer& transferTimer, std::string queueDirectory,
              UserDialogs& dialogs, FtpPollerHooks hooks);
    ~FtpPoller();
    FtpPoller(const FtpPoller&) = delete;
    FtpPoller& operator=(const FtpPoller&) = delete;

    // Loads the connection to poll: polling is on from now on.
    void setConnection(const ConnectionFile& connection);
    // True once a connection is loaded (`FtpPollingOn`).
    bool pollingOn() const { return m_pollingOn; }
    // Whether command files listed on the server are fetched (REMOTE_COMMANDS); they are by default.
    void setTakesCommandFiles(bool takes) { m_takesCommandFiles = takes; }
    // The poll interval from CHECK_EVERY, in seconds (values below 1 are ignored).
    void setCheckEvery(int seconds);
    int pollMilliseconds() const { return m_pollMilliseconds; }
    // Polling off until a connection is loaded again (the connection file name was emptied).
    void stopPolling();
    // The queue folder downloads go to from the next poll on; a poll under way ends where it began.
    void setQueueDirectory(std::string path) { m_nextQueueDirectory = std::move(path); }
    // The poll timer off, while the processing loop works.
    void pausePolling();
    // The poll timer on again, when polling is on.
    void resumePolling();
    // One poll at once (ignored while a poll is running or polling is off).
    void pollNow();
    // True from the listing request until the poll is over.
    bool busy() const { return m_phase != Phase::Idle; }

private:
    enum class Phase { Idle, Listing, Downloading, Deleting };
    struct Entry {
        std::string name;      // as listed, a bare file name
        std::string localName; // the name in the queue directory
        bool fetched = false;
    };

    // Wraps a completion so that it does nothing once the poller is gone.
    template <typename Work> auto whileAlive(Work work);
    void listed(bool ok, const std::string& names);
    void transferStep();
    void downloadNext();
    void downloaded(std::size_t index, bool ok);
    void giveShortNamesFullExtension();
    void deleteNext();
    // Repairs the line ends of a downloaded file (full path) in place.
    void repairLineEnds(const std::string& copy);
    void endPoll();
    void operationFinished();
    std::string remotePath(const std::string& name) const;
    std::string localPath(const std::string& name) const;
    // Where an entry is downloaded to and kept until its remote copy is deleted.
    std::string partPath(const Entry& entry) const;

    FtpClient& m_client;
    Timer& m_pollTimer;
    Timer& m_transferTimer;
    std::string m_queueDirectory;
    std::string m_nextQueueDirectory; // set by setQueueDirectory until the next poll begins
    UserDialogs& m_dialogs;
    FtpPollerHooks m_hooks;
    FtpServer m_server;
    std::string m_remoteDirectory;
    std::string m_keptStatus;
    bool m_pollingOn = false;
    bool m_takesCommandFiles = true;
    int m_pollMilliseconds = kDefaultPollMilliseconds;
    Phase m_phase = Phase::Idle;
    bool m_operationRunning = false;
    std::vector<Entry> m_entries;
    std::size_t m_index = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tyx
