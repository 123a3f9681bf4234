// One FTP poll of a prepared remote directory, timed from the listing to the last delete.
// Usage: ftp_bench HOST:PORT USER PASSWORD REMOTE_DIRECTORY QUEUE_DIRECTORY (bench/ftp_bench.sh runs it
// against a local server and compares with one curl command per file).

#include "common/user_dialogs.h"
#include "connect/connection_file.h"
#include "platform/curl_ftp_client.h"
#include "platform/qt_timer.h"
#include "transfer/ftp_poller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <filesystem>

namespace {

class SilentDialogs : public tyx::UserDialogs {
public:
    void showMessage(tyx::MessageIcon, const std::string&, const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    bool askYesNo(tyx::MessageIcon, const std::string&, const std::string&) override { return false; }
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: ftp_bench HOST:PORT USER PASSWORD REMOTE_DIRECTORY QUEUE_DIRECTORY\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    tyx::CurlFtpClient client;
    tyx::QtTimer pollTimer;
    tyx::QtTimer transferTimer;
    SilentDialogs dialogs;
    QElapsedTimer clock;
    tyx::FtpPollerHooks hooks;
    hooks.runProcessingPass = [&] { application.quit(); };
    tyx::FtpPoller poller(client, pollTimer, transferTimer, argv[5], dialogs, hooks);
    poller.setConnection({argv[1], argv[2], argv[3], argv[4]});
    QTimer::singleShot(0, [&] {
        clock.start();
        poller.pollNow();
    });
    QTimer::singleShot(600000, [&] { application.quit(); });
    application.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    long files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[5]))
        files += entry.is_regular_file() ? 1 : 0;
    std::printf("poller: %ld files in %.3f s, %.1f files/s\n", files, seconds, files / seconds);
    return 0;
}
