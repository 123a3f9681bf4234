// tyx: the viewer, report printer and print server console. The command line picks the mode.

#include "common/clock.h"
#include "common/program_directory.h"
#include "console/print_server.h"
#include "console/ui/console_window.h"
#include "platform/curl_ftp_client.h"
#include "platform/desktop_identity.h"
#include "platform/desktop_shell.h"
#include "platform/libzip_archive.h"
#include "platform/qt_folder_watch.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_process_starter.h"
#include "platform/qt_tcp_receiver.h"
#include "platform/qt_tcp_sender.h"
#include "platform/qt_timer.h"
#include "platform/qt_user_dialogs.h"
#include "platform/termination_signals.h"
#include "platform/xdg_mailer.h"
#include "startup/information_options.h"
#include "startup/instance_lock.h"
#include "startup/startup.h"
#include "startup/temp_directory.h"
#include "viewer/report_preview.h"
#include "viewer/viewer_window.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

namespace {

constexpr const char* kUsage =
    "Usage: tyx [REPORT] [/LETTERS]\n"
    "       tyx -P<queue folder> [-V] [-I] [-S] [-E] [-F<connection file>]\n"
    "\n"
    "Shows a report (a .tyx report, a .tyd data file, a text listing or a packed report) in the viewer,\n"
    "or runs the print server on a queue folder when the first argument is a console switch.\n"
    "\n"
    "Viewer option word (the last argument, beginning with /): E allows editing; O, S, X, P, M, D, Z\n"
    "and F hide toolbar groups.\n"
    "Console switches:\n"
    "  -P<folder>   the queue folder (instead of QUEUE_PATH of TYX.INI)\n"
    "  -V           show the window, with the queue closed (without it: hidden, queue open)\n"
    "  -I           no tray icon\n"
    "  -S           view the queue\n"
    "  -E           allow editing\n"
    "  -F<file>     poll the FTP server of a connection file\n"
    "  -h, --help   show this text;  --version  show the version\n"
    "\n"
    "Environment:\n"
    "  TYX_HOME         the folder of TYX.INI and TYX.LNG (default: the program's folder, or\n"
    "                   share/tyx when installed; a TYX.INI there that you may not change is\n"
    "                   copied to $XDG_CONFIG_HOME/tyx, ~/.config/tyx by default)\n"
    "  TEMP, TMP        the temporary folder (default: /tmp/Tyx-<uid>)\n"
    "  QT_QPA_PLATFORM  offscreen runs without a display (chosen by itself when none is set)\n"
    "\n"
    "A SHUTDOWN command file or the Shut down button ends the print server with status 0; a start\n"
    "that fails ends with 1, a command line it cannot use with 2.\n";

// Servers have no display: the console then runs on Qt's offscreen platform instead of failing.
void ChooseHeadlessPlatformWhenNoDisplay() {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!hasDisplay && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Shows the viewer on the report of the command line; the last viewer to close empties the work folder.
int RunViewer(const tyx::StartupState& state, tyx::QtUserDialogs& dialogs,
              const tyx::InstanceLock& instance) {
    tyx::DesktopShell shell;
    tyx::SystemClock clock;
    tyx::QtPrinterService printers(tyx::TempDirectory());
    tyx::LibzipArchive zip;
    tyx::XdgMailer mailer;
    tyx::QtProcessStarter processes;
    tyx::ViewerWindow window(state,
                             {dialogs, shell, clock, printers, zip, mailer, processes, tyx::TempDirectory()});
    dialogs.setParent(&window);
    window.show();
    if (window.openInitialReport() == tyx::OpenOutcome::EndProgram)
        return EXIT_FAILURE;
    const int status = QApplication::exec();
    if (!instance.otherInstanceRuns())
        tyx::ClearTempDirectories(tyx::TempDirectory());
    return status;
}

// Runs the print server until it is shut down: status 0 after Shut down or SHUTDOWN, 1 when it cannot
// start.
int RunConsole(const tyx::StartupState& state, tyx::QtUserDialogs& dialogs) {
    std::function<void(const char*)> terminated;
    const tyx::TerminationSignals termination([&terminated](const char* signal) { terminated(signal); });
    const std::string& temp = tyx::TempDirectory();
    // The console's spool files in a folder of its own: what a killed console left goes at the next start.
    tyx::QtPrinterService printer(temp + "/Spool");
    printer.removeLeftSpoolFiles();
    tyx::QtProcessStarter processes;
    tyx::DesktopShell shell;
    tyx::SystemClock clock;
    tyx::LibzipArchive zip;
    tyx::CurlFtpClient ftp;
    tyx::XdgMailer mailer;
    tyx::PrintServerFactories factories{
        [] { return std::make_unique<tyx::QtTimer>(); },
        [](const std::string& queue, const tyx::TcpSettings& settings, tyx::TransferHooks hooks) {
            return std::make_unique<tyx::ThreadedTcpReceiver>(queue, settings, std::move(hooks));
        },
        [](const std::string& queue, int port, tyx::TransferHooks hooks) {
            return std::make_unique<tyx::QtTcpSender>(queue, port, std::move(hooks));
        },
        [] { return std::make_unique<tyx::QtFolderWatch>(); }};
    // Without a display nobody would see a viewer, and it would never end.
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    const std::string viewerProgram =
        headless ? std::string() : QCoreApplication::applicationFilePath().toStdString();
    tyx::PrintServer server(state, {printer, processes, shell, clock, zip, ftp, viewerProgram, temp},
                            std::move(factories));
    // The configuration's Preview shows a queued report in a viewer with the console's services.
    const tyx::ViewerServices viewer{dialogs, shell, clock, printer, zip, mailer, processes, temp};
    const tyx::ReportPreview preview = [&viewer](const tyx::Settings& settings, const std::string& path) {
        tyx::PreviewReport(settings, path, viewer);
    };
    tyx::ConsoleWindow window(state, server,
                              {dialogs, processes, clock, printer, tyx::SettingsFile(), preview});
    dialogs.setParent(&window);
    terminated = [&window](const char* signal) { window.shutDown(signal); };
    if (!window.bringUp())
        return EXIT_FAILURE;
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before anything starts: --help must never start a print server.
    if (const auto status = tyx::AnswerInformationRequest(
            "tyx", tyx::InformationRequestOf({argv + 1, argv + argc}), kUsage, std::cout, std::cerr))
        return *status;
    ChooseHeadlessPlatformWhenNoDisplay();
    // Before Qt starts threads: the console reads the signals, the viewer lets them end it.
    tyx::HoldTerminationSignals();
    QApplication application(argc, argv);
    application.setApplicationName("tyx");
    tyx::SetDesktopIdentity("tyx");

    tyx::SetTempDirectory(tyx::TempDirectoryFromEnvironment());

    // The lock lives in the temporary directory, so it is taken only once start-up has made that
    // folder private: at the console's check for other instances, else when start-up is done.
    std::optional<tyx::InstanceLock> instance;
    const auto heldInstance = [&instance]() -> const tyx::InstanceLock& {
        if (!instance)
            instance.emplace(tyx::TempDirectory());
        return *instance;
    };

    tyx::StartupEnvironment environment;
    environment.arguments.assign(argv + 1, argv + argc);
    environment.programDirectory = tyx::ProgramDirectory();
    environment.settingsFile = tyx::SettingsFile();
    environment.tempDirectory = tyx::TempDirectory();
    environment.pathExists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    environment.otherInstanceRuns = [&heldInstance] { return heldInstance().otherInstanceRuns(); };

    tyx::QtUserDialogs dialogs;
    const auto state = tyx::RunStartup(environment, dialogs);
    if (!state)
        return EXIT_FAILURE;

    if (state->commandLine.mode == tyx::StartMode::Console)
        return RunConsole(*state, dialogs);
    tyx::ReleaseTerminationSignals();
    return RunViewer(*state, dialogs, heldInstance());
}
