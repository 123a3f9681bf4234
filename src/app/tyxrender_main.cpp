// tyxrender: renders a report, a listing, a data file or a packed report without a window, with the same
// loader as the viewer: one page to a PNG file as the screen shows it, or pages to a PDF file as the
// printer prints them (the printer renderer and the print job, on the report's own paper). Its work
// files live in a folder of its own, removed when it ends; its input is never deleted.
//   tyxrender INPUT OUTPUT.png [--page N] [--zoom Z]
//   tyxrender INPUT OUTPUT.pdf [--pages A-B]

#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/program_directory.h"
#include "common/safe_file.h"
#include "common/settings.h"
#include "common/text.h"
#include "language/report_problem.h"
#include "platform/desktop_shell.h"
#include "platform/libzip_archive.h"
#include "platform/qpainter_surface.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_text.h"
#include "platform/qt_user_dialogs.h"
#include "platform/screen_page.h"
#include "render/executed_list.h"
#include "render/print_job.h"
#include "render/render_context.h"
#include "report/input_preparation.h"
#include "report/page_index.h"
#include "report/report_document.h"
#include "report/work_folder.h"
#include "startup/information_options.h"
#include "startup/temp_directory.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::string input;
    std::string output;
    bool pdf = false; // the output's name ends in ".pdf"
    int page = 1;
    double zoom = 1;
    int firstPage = 1; // PDF: the pages printed; lastPage 0 is the end of the report
    int lastPage = 0;
};

constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 3;

constexpr const char* kUsage =
    "Usage: tyxrender INPUT OUTPUT.png [--page N] [--zoom Z]\n"
    "       tyxrender INPUT OUTPUT.pdf [--pages A-B]\n"
    "\n"
    "Renders a report, a data file, a text listing or a packed report without a window: one page to a\n"
    "PNG file as the screen shows it (page 1, zoom 1 unless told), or pages to a PDF file as the printer\n"
    "prints them (all unless told).\n"
    "\n"
    "  -h, --help   show this text;  --version  show the version\n"
    "\n"
    "Environment: TYX_HOME (the folder of TYX.LNG and of TYX.INI, whose settings convert listings),\n"
    "TEMP or TMP (the temporary folder). Exit status: 0 done, 1 the input cannot be rendered or the\n"
    "output written, 2 a command line it cannot use.\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "tyxrender: %s\nTry 'tyxrender --help' for more information.\n", problem);
    return tyx::kUsageExitStatus;
}

// "A-B" or "A": the first and last page; false when it is neither.
bool ParsePages(const std::string& text, Options& options) {
    const std::size_t dash = text.find('-');
    options.firstPage = std::atoi(text.substr(0, dash).c_str());
    options.lastPage =
        dash == std::string::npos ? options.firstPage : std::atoi(text.substr(dash + 1).c_str());
    return options.firstPage >= 1 && options.lastPage >= options.firstPage;
}

std::optional<Options> ParseOptions(int argc, char* argv[], const char*& problem) {
    Options options;
    int positional = 0;
    bool pageOptions = false;
    bool pagesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--page" && hasValue) {
            options.page = std::atoi(argv[++i]);
            pageOptions = true;
        } else if (argument == "--zoom" && hasValue) {
            options.zoom = std::atof(argv[++i]);
            pageOptions = true;
        } else if (argument == "--pages" && hasValue) {
            if (!ParsePages(argv[++i], options)) {
                problem = "the pages must be A-B with 1 <= A <= B";
                return std::nullopt;
            }
            pagesGiven = true;
        } else if (!argument.starts_with("--") && positional == 0) {
            options.input = argument;
            ++positional;
        } else if (!argument.starts_with("--") && positional == 1) {
            options.output = argument;
            ++positional;
        } else {
            problem = "unexpected argument";
            return std::nullopt;
        }
    }
    options.pdf = tyx::EndsWithNoCase(options.output, ".pdf");
    if (positional != 2)
        problem = "an input and an output file are needed";
    else if (!options.pdf && !tyx::EndsWithNoCase(options.output, ".png"))
        problem = "the output must be a .png or a .pdf file";
    else if (options.pdf && pageOptions)
        problem = "--page and --zoom are for PNG files; a PDF takes --pages";
    else if (!options.pdf && pagesGiven)
        problem = "--pages is for PDF files; a PNG takes --page";
    else if (options.page < 1)
        problem = "the page must be 1 or more";
    else if (options.zoom < kMinZoom || options.zoom > kMaxZoom)
        problem = "the zoom must lie between 0.25 and 3";
    else
        return options;
    return std::nullopt;
}

// The message told for an input that could not be loaded: the viewer's own, and "No report loaded"
// where the viewer tells nothing.
tyx::Msg NotLoadedMessage(tyx::LoadFailure failure) {
    using tyx::LoadFailure;
    using tyx::Msg;
    switch (failure) {
    case LoadFailure::TooShort:
        return Msg::FileTooShortForReport;
    case LoadFailure::NoMarkers:
        return Msg::FileNotReportLinesHeader;
    case LoadFailure::NoHeader:
        return Msg::ReportNoHeaderLineProgram;
    case LoadFailure::NoData:
        return Msg::ReportNoDataLineProgram;
    case LoadFailure::LongLine:
        return Msg::ReportLineTooLong;
    case LoadFailure::DataFileUnreadable:
        return Msg::DataFileCannotBeOpened;
    case LoadFailure::ListingUnreadable:
        return Msg::TextListingCannotBeOpened;
    case LoadFailure::PackedTooLarge:
        return Msg::PackedReportRefusedFileIn;
    case LoadFailure::PackedDamaged:
        return Msg::PackedReportCannotBeUnpacked;
    case LoadFailure::NothingNamed:
    case LoadFailure::Unreadable:
        break;
    }
    return Msg::NoReportLoaded;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto request = tyx::InformationRequestOf({argv + 1, argv + argc}, {"--page", "--zoom", "--pages"});
    if (const auto status = tyx::AnswerInformationRequest("tyxrender", request, kUsage, std::cout, std::cerr))
        return *status;
    // Rendering needs no screen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);

    const char* problem = "";
    const auto options = ParseOptions(argc, argv, problem);
    if (!options)
        return Usage(problem);
    // A missing or unreadable input is told with the system's reason, before anything is loaded; a FIFO
    // or device is refused at once instead of waiting for a writer.
    errno = 0;
    if (!tyx::OpenRegularFile(options->input)) {
        std::fprintf(stderr, "tyxrender: cannot read %s: %s\n", options->input.c_str(),
                     errno ? std::strerror(errno) : "not a regular file");
        return EXIT_FAILURE;
    }

    tyx::QtUserDialogs dialogs; // without a screen: messages go to standard error
    const std::string languageFile = tyx::ProgramFile("TYX.LNG");
    if (!tyx::ProcessLanguage().load(languageFile, tyx::LanguageKey(), tyx::kTyxMessageCount)) {
        dialogs.showMessage(tyx::MessageIcon::Error, tyx::kLanguageErrorTitle,
                            tyx::LanguageErrorText(languageFile));
        return EXIT_FAILURE;
    }
    tyx::SetTempDirectory(tyx::TempDirectoryFromEnvironment());
    if (!tyx::PrepareTempDirectories(tyx::TempDirectory(), dialogs))
        return EXIT_FAILURE;
    // Every work file of this run (copies, conversions, unpacked members) goes into a folder of its own
    // that goes with it, whatever the outcome: runs in scripts never pile up copies of their reports.
    const tyx::WorkFolder work(tyx::TempDirectory(), "render-");
    if (work.path().empty()) {
        std::fprintf(stderr, "tyxrender: cannot make a work folder in %s\n", tyx::TempDirectory().c_str());
        return EXIT_FAILURE;
    }

    tyx::SystemClock clock;
    tyx::DesktopShell shell;
    tyx::ProblemReporter problems(dialogs);
    tyx::ExecutedList executed;
    tyx::ReportDocument document(clock, work.path());
    tyx::IncludeDelimiters includes;
    // Listings are converted with the settings of the program folder, when it has them.
    const std::string settingsPath = tyx::SettingsFile();
    const tyx::Settings settings =
        tyx::FileExists(settingsPath) ? tyx::Settings::read(settingsPath) : tyx::Settings{};
    tyx::LibzipArchive zip;
    const tyx::InputPreparation preparation{settings, work.path(), clock, dialogs, zip};
    // Loaded as a file its user chose: a renderer never deletes its input, whatever DELETE_AFTER says.
    const tyx::LoadResult loaded = document.load({options->input, true}, includes, problems,
                                                 tyx::ReportInputHooks(preparation, problems));
    if (loaded.failure) {
        const std::string text = tyx::Message(NotLoadedMessage(*loaded.failure));
        std::fprintf(stderr, "tyxrender: %s: %s\n", options->input.c_str(), text.c_str());
        return EXIT_FAILURE;
    }

    const int lastWanted = options->pdf ? options->lastPage : options->page;
    if (lastWanted > tyx::PageIndex::kMaxPages) {
        std::fprintf(stderr, "tyxrender: page %d is beyond the last page a report can have, %d\n", lastWanted,
                     tyx::PageIndex::kMaxPages);
        return EXIT_FAILURE;
    }
    // Programs named by EXEC commands are not started: rendering is no toolbar action.
    tyx::RenderContext context(problems, shell, clock, executed);
    tyx::BindLoadedDocument(context, document, tyx::AbsoluteParentDirectory(options->input));
    context.zoom = options->zoom;
    if (lastWanted > 0 && document.locatePage(lastWanted, context.renderState) != lastWanted) {
        std::fprintf(stderr, "tyxrender: %s has %d pages\n", options->input.c_str(), document.pageCount());
        return EXIT_FAILURE;
    }

    if (options->pdf) {
        // As on paper: each page starts at TM, from which MAXY is counted.
        tyx::QtPrinterService printers;
        const tyx::PrintJobRequest request{tyx::ReportDocumentSetup(document, {"", options->output}, 1),
                                           options->firstPage, options->lastPage,
                                           document.header().topMargin};
        const tyx::PrintJobResult printed = tyx::PrintReportPages(document, context, printers, request);
        if (printed.end != tyx::PrintJobEnd::Printed || printed.pagesPrinted == 0) {
            std::fprintf(stderr, "tyxrender: cannot write %s\n", options->output.c_str());
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }

    tyx::QPainterSurface surface;
    tyx::ResetScreenSurface(surface);
    const tyx::ScreenPage page = tyx::DrawScreenPage(document, context, surface, options->page);
    if (!page.image.save(tyx::FromReportText(options->output), "PNG")) {
        std::fprintf(stderr, "tyxrender: cannot write %s\n", options->output.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
