// tyx: the viewer, report printer and print server console. The command line picks the mode.

#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/program_directory.h"
#include "common/settings.h"
#include "platform/curl_ftp_client.h"
#include "platform/desktop_identity.h"
#include "platform/desktop_shell.h"
#include "platform/libzip_archive.h"
#include "platform/qt_folder_watch.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_process_starter.h"
#include "platform/qt_tcp_receiver.h"
#include "platform/qt_tcp_sender.h"
#include "platform/qt_text.h"
#include "platform/qt_timer.h"
#include "platform/qt_user_dialogs.h"
#include "platform/qt_web_server.h"
#include "platform/report_picture.h"
#include "platform/termination_signals.h"
#include "platform/web_status_client.h"
#include "platform/xdg_mailer.h"
#include "queue/queue_naming.h"
#include "queue/server_read_policy.h"
#include "queue/tcp_settings.h"
#include "server/print_server.h"
#include "server/web_token.h"
#include "startup/display_platform.h"
#include "startup/information_options.h"
#include "startup/instance_lock.h"
#include "startup/startup.h"
#include "startup/temp_directory.h"
#include "ui/console/console_window.h"
#include "ui/viewer/report_preview.h"
#include "ui/viewer/viewer_window.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

namespace {

constexpr const char* kUsage =
    "Usage: tyx [REPORT] [/LETTERS]\n"
    "       tyx -P<queue folder> [-V] [-I] [-S] [-E] [-F<connection file>]\n"
    "       tyx --status [-P<queue folder>] | --web-token\n"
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
    "  --status     show the running print server's state (with -P<folder>: the one of that queue)\n"
    "  --web-token  show the token that the web interface's actions need\n"
    "\n"
    "Environment:\n"
    "  TYX_HOME         the folder of TYX.INI and TYX.LNG (default: the program's folder, or\n"
    "                   share/tyx when installed; a TYX.INI there that you may not change is\n"
    "                   copied to $XDG_CONFIG_HOME/tyx, ~/.config/tyx by default)\n"
    "  TEMP, TMP        the temporary folder (default: /tmp/Tyx-<uid>)\n"
    "  QT_QPA_PLATFORM  offscreen runs without a display (chosen by itself when none can be reached;\n"
    "                   the viewer then tells why on standard error and ends with status 1)\n"
    "\n"
    "A SHUTDOWN command file or the Shut down button ends the print server with status 0; a start\n"
    "that fails ends with 1, a command line it cannot use with 2.\n";

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Where Qt shows the windows: without a display that can be reached, Qt's offscreen platform instead of
// an abort. The variable is put back once Qt has started, so that programs started from here (a viewer,
// a report's EXEC) choose for themselves.
class PlatformForQtStart {
public:
    explicit PlatformForQtStart(const tyx::DisplayEnvironment& environment) : m_asked(environment.platform) {
        if (const auto platforms = tyx::StartPlatforms(environment))
            setenv("QT_QPA_PLATFORM", platforms->c_str(), 1);
    }
    void restore() const {
        if (m_asked)
            setenv("QT_QPA_PLATFORM", m_asked->c_str(), 1);
        else
            unsetenv("QT_QPA_PLATFORM");
    }

private:
    std::optional<std::string> m_asked;
};

// Shows the viewer on the report of the command line; the last viewer to close empties the work folder.
int RunViewer(const tyx::StartupState& state, tyx::QtUserDialogs& dialogs, const tyx::InstanceLock& instance,
              bool displayMissing) {
    tyx::DesktopShell shell;
    tyx::SystemClock clock;
    tyx::QtPrinterService printers(tyx::TempDirectory());
    tyx::LibzipArchive zip;
    tyx::XdgMailer mailer;
    tyx::QtProcessStarter processes;
    // The desktop shows the program's name after each report's title ("Title — Tyx Report Viewer").
    QGuiApplication::setApplicationDisplayName(tyx::MessageText(tyx::Msg::TyxReportViewer));
    tyx::ViewerWindow window(state,
                             {dialogs, shell, clock, printers, zip, mailer, processes, tyx::TempDirectory()});
    dialogs.setParent(&window);
    window.show();
    if (window.openInitialReport() == tyx::OpenOutcome::EndProgram)
        return EXIT_FAILURE;
    // Nobody would see the window, and nobody could close it.
    if (displayMissing) {
        std::cerr << "tyx: no display to show the viewer on (DISPLAY and WAYLAND_DISPLAY are unset, or "
                     "the display cannot be reached)\n";
        return EXIT_FAILURE;
    }
    const int status = QApplication::exec();
    if (!instance.otherInstanceRuns())
        tyx::ClearTempDirectories(tyx::TempDirectory());
    return status;
}

// The width of a report's first page on the web pages, in pixels.
constexpr int kWebPictureWidth = 800;

std::string WebTokenFile() {
    return tyx::JoinPath(tyx::AbsoluteParentDirectory(tyx::SettingsFile()), tyx::kWebTokenFileName);
}

// The print server's web pages and API, answered on its own event loop.
struct WebInterface {
    explicit WebInterface(tyx::WebConsole made) : console(std::move(made)), server(console) {}
    tyx::WebConsole console;
    tyx::QtWebServer server;
};

// The web interface when WEB_PORT is not 0. What keeps it from starting is told in the status and the
// journal, and the print server goes on without it.
std::unique_ptr<WebInterface> StartWebInterface(tyx::PrintServer& server, const tyx::Clock& clock,
                                                tyx::Shell& shell, const std::string& temp) {
    const tyx::WebSettings settings = tyx::WebSettings::from(server.settings());
    if (settings.port == 0)
        return nullptr;
    if (const tyx::PeerAllowList allow(settings.allow); !allow.refusedEntries().empty()) {
        server.tellProblem(tyx::Message(tyx::Msg::WebAllowTakesAddressesNetworks) + " " +
                           allow.refusedEntries().front());
        return nullptr;
    }
    const std::string token = tyx::LoadOrMakeWebToken(WebTokenFile());
    if (token.empty())
        server.tellProblem(tyx::Message(tyx::Msg::WebInterfacesTokenCannotBe) + " " + WebTokenFile());
    auto web = std::make_unique<WebInterface>(tyx::WebConsole(server, token, settings.allow));
    // Reports proper are drawn; a listing or a data file would first have to be converted or merged.
    web->console.setPictureMaker([&server, &clock, &shell, temp](const std::string& name) {
        const std::string queue = server.queueDirectory();
        const bool report = tyx::HasExtension(name, ".TY") || tyx::HasExtension(name, ".TYX") ||
                            tyx::HasExtension(name, ".TYX.NOT_SENT");
        if (!report)
            return std::optional<std::string>();
        return tyx::FirstPagePicture(
            {tyx::JoinPath(queue, name), queue, tyx::ServerReadPolicy(queue, "", server.settings()), temp},
            clock, shell, kWebPictureWidth);
    });
    if (const std::string failure = web->server.listen(settings.port, settings.allow.empty());
        !failure.empty()) {
        server.tellProblem(tyx::Message(tyx::Msg::WebInterfaceCannotListenOn) + " " +
                           std::to_string(settings.port) + " (" + failure + ")");
        return nullptr;
    }
    return web;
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
    // The print server ends only when it is shut down, never because its last window went away.
    QApplication::setQuitOnLastWindowClosed(false);
    tyx::ConsoleWindow window(state, server,
                              {dialogs, processes, clock, printer, tyx::SettingsFile(), preview});
    dialogs.setParent(&window);
    terminated = [&window](const char* signal) { window.shutDown(signal); };
    if (!window.bringUp())
        return EXIT_FAILURE;
    const std::unique_ptr<WebInterface> web = StartWebInterface(server, clock, shell, temp);
    return QApplication::exec();
}

// --web-token and --status [-P<queue>]: questions about the running print server, answered without
// starting anything.
std::optional<int> AnswerServerQuestion(const std::vector<std::string>& arguments) {
    const auto given = [&arguments](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (given("--web-token")) {
        const std::string token = tyx::ReadWebToken(WebTokenFile());
        if (token.empty()) {
            std::cerr
                << "tyx: no web token can be read in " << WebTokenFile()
                << " (the print server makes it at its first start; it is readable by its owner only)\n";
            return EXIT_FAILURE;
        }
        std::cout << token << "\n";
        return EXIT_SUCCESS;
    }
    if (!given("--status"))
        return std::nullopt;
    std::string queue;
    for (const std::string& argument : arguments)
        if (argument.size() > 2 && (argument.starts_with("-P") || argument.starts_with("-p")))
            queue = argument.substr(2);
    const tyx::WebSettings web = tyx::WebSettings::from(tyx::Settings::read(tyx::SettingsFile()));
    if (web.port == 0) {
        std::cerr << "tyx: the web interface is off (WEB_PORT=0 in " << tyx::SettingsFile()
                  << "), so the print server cannot be asked\n";
        return EXIT_FAILURE;
    }
    int noArguments = 0;
    QCoreApplication application(noArguments, nullptr);
    return tyx::ShowPrintServerStatus(web.port, queue, std::cout, std::cerr);
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before anything starts: --help must never start a print server.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status = tyx::AnswerInformationRequest(
            "tyx", tyx::InformationRequestOf(arguments, {"--status", "--web-token"}), kUsage, std::cout,
            std::cerr))
        return *status;
    if (const auto status = AnswerServerQuestion(arguments))
        return *status;
    const auto pathExists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    // A console switch with a report would start a hidden print server and ignore the report.
    if (const std::string stray = tyx::ParseCommandLine(arguments, pathExists).strayWord; !stray.empty()) {
        std::cerr << "tyx: " << stray
                  << ": a report is shown without console switches, and the print server takes no report\n"
                     "Try 'tyx --help' for more information.\n";
        return tyx::kUsageExitStatus;
    }
    const tyx::DisplayEnvironment display{Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                                          Environment("WAYLAND_DISPLAY")};
    const PlatformForQtStart platform(display);
    // Before Qt starts threads: the console reads the signals, the viewer lets them end it.
    tyx::HoldTerminationSignals();
    QApplication application(argc, argv);
    platform.restore();
    const bool displayMissing = tyx::IsHeadless() && !tyx::HeadlessAskedFor(display);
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
    environment.pathExists = pathExists;
    environment.otherInstanceRuns = [&heldInstance] { return heldInstance().otherInstanceRuns(); };

    tyx::QtUserDialogs dialogs;
    const auto state = tyx::RunStartup(environment, dialogs);
    if (!state)
        return EXIT_FAILURE;

    if (state->commandLine.mode == tyx::StartMode::Console)
        return RunConsole(*state, dialogs);
    tyx::ReleaseTerminationSignals();
    return RunViewer(*state, dialogs, heldInstance(), displayMissing);
}
