#pragma once

#include "common/folder_watch.h"
#include "queue/transfer_hooks.h"

#include <functional>
#include <memory>
#include <string>

namespace tyx {

class Timer;
struct ForwardJob;
struct TcpSettings;

// The TCP receiver as the print server drives it: it listens for peer consoles and stores what they
// send in the queue folder.
class ReportReceiver {
public:
    virtual ~ReportReceiver() = default;
    // Listens on port of every local address; false when the port cannot be had.
    virtual bool listen(int port) = 0;
    // The system's reason why the last listen failed.
    virtual std::string listenFailure() const = 0;
    // The queue folder of the files announced from now on.
    virtual void setQueueDirectory(std::string path) = 0;
};

// The TCP sender as the print server drives it: it forwards reports to other consoles.
class ReportSender {
public:
    virtual ~ReportSender() = default;
    // Removes the copies a console that ended during a forward left behind (before the first forward).
    virtual void removeLeftCopies() = 0;
    // Forwards a report, or queues it behind the forward under way.
    virtual void start(ForwardJob job) = 0;
    virtual bool busy() const = 0;
    // True while the released entry name, or the report made from it, is being forwarded or waits.
    virtual bool forwarding(const std::string& name) const = 0;
};

// How the print server makes the parts that need the system's event loop; tests make fakes.
struct PrintServerFactories {
    std::function<std::unique_ptr<Timer>()> timer;
    std::function<std::unique_ptr<ReportReceiver>(const std::string& queueDirectory, const TcpSettings&,
                                                  TransferHooks)>
        receiver;
    std::function<std::unique_ptr<ReportSender>(const std::string& queueDirectory, int port, TransferHooks)>
        sender;
    std::function<std::unique_ptr<FolderWatch>()> folderWatch;
};

} // namespace tyx
