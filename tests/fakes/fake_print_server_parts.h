#pragma once

#include "fakes/fake_ftp_client.h"
#include "fakes/fixed_clock.h"
#include "fakes/manual_timer.h"
#include "fakes/no_zip.h"
#include "fakes/recording_printer.h"
#include "fakes/recording_process_starter.h"
#include "fakes/recording_shell.h"
#include "fakes/test_support.h"
#include "queue/tcp_sender.h"
#include "server/print_server.h"
#include "server/print_server_parts.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tyx::test {

// A receiver that listens where told and keeps the transfer hooks the server gave it, so a test can
// play a transfer: pause, a stored file, resume.
class FakeReceiver : public ReportReceiver {
public:
    bool listen(int port) override {
        listenedPort = port;
        if (listenWorks && onListen)
            onListen();
        return listenWorks;
    }
    std::string listenFailure() const override { return "The bound address is already in use"; }
    void setQueueDirectory(std::string path) override { queueDirectory = std::move(path); }

    bool listenWorks = true;
    // What a peer does the moment the port opens.
    std::function<void()> onListen;
    int listenedPort = 0;
    std::string queueDirectory;
    TransferHooks hooks;
};

// A sender that keeps the jobs it was handed, and the hooks by which a test ends them.
class FakeSender : public ReportSender {
public:
    void removeLeftCopies() override {}
    void start(ForwardJob job) override { jobs.push_back(std::move(job)); }
    bool busy() const override { return false; }
    bool forwarding(const std::string& name) const override {
        return std::any_of(jobs.begin(), jobs.end(), [&name](const ForwardJob& job) {
            return job.releasedName == name || job.forwardList.back() == name;
        });
    }

    std::vector<ForwardJob> jobs;
    TransferHooks hooks;
};

// A folder watch the test triggers.
class FakeFolderWatch : public FolderWatch {
public:
    void watch(const std::string& folder, std::function<void()> changed) override {
        watched = folder;
        this->changed = std::move(changed);
    }

    std::string watched;
    std::function<void()> changed;
};

// Factories of fakes that keep what they made. The timers come in the print server's order of making:
// the processing timer first.
struct FakePrintServerParts {
    PrintServerFactories factories() {
        return {[this] {
                    auto timer = std::make_unique<ManualTimer>();
                    timers.push_back(timer.get());
                    return timer;
                },
                [this](const std::string& queue, const TcpSettings&, TransferHooks hooks) {
                    auto made = std::make_unique<FakeReceiver>();
                    made->listenWorks = listenWorks;
                    made->onListen = onListen;
                    made->queueDirectory = queue;
                    made->hooks = std::move(hooks);
                    receiver = made.get();
                    return made;
                },
                [this](const std::string&, int, TransferHooks hooks) {
                    auto made = std::make_unique<FakeSender>();
                    made->hooks = std::move(hooks);
                    sender = made.get();
                    return made;
                },
                [this] {
                    auto made = std::make_unique<FakeFolderWatch>();
                    watch = made.get();
                    return made;
                }};
    }

    bool listenWorks = true;
    std::function<void()> onListen;
    std::vector<ManualTimer*> timers;
    FakeReceiver* receiver = nullptr;
    FakeSender* sender = nullptr;
    FakeFolderWatch* watch = nullptr;
};

// The outside services of a print server, recording what it asks of them.
struct FakePrintServerServices {
    PrintServerServices services() {
        return {printer, processes, shell, clock, zip, ftp, "/opt/tyx/tyx", temp.path()};
    }

    RecordingPrinter printer;
    RecordingProcessStarter processes;
    RecordingShell shell;
    FixedClock clock;
    NoZip zip;
    FakeFtpClient ftp;
    TemporaryFolder temp;
};

} // namespace tyx::test
