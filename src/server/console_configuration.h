#pragma once

#include <string>

namespace tyx {

class Settings;
struct ConnectionFile;
struct ListedTypes;

// What the configuration dialog changes on the running print server when it is opened from the
// console. Every change takes effect at once.
class ConsoleConfiguration {
public:
    virtual ~ConsoleConfiguration() = default;

    // The print server's settings; the dialog edits them in place.
    virtual Settings& settings() = 0;
    // The queue folder the print server works in.
    virtual std::string queueDirectory() const = 0;
    virtual void setQueueDirectory(const std::string& path) = 0;
    // The report types the print server lists and processes.
    virtual void setListedTypes(const ListedTypes& listed) = 0;
    // FTP polling off: no connection is polled until a new one is made.
    virtual void stopFtpPolling() = 0;
    // Polls the FTP source of connection every pollSeconds from now on.
    virtual void connectFtp(const ConnectionFile& connection, int pollSeconds) = 0;
    // True while a poll lists or transfers files.
    virtual bool ftpTransferBusy() const = 0;
};

} // namespace tyx
