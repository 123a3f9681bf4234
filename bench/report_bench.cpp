// Opening, paging and searching a large report, measured against `wc -l` and `grep -c` reading the same
// file in the same run.
//
// Writes a report of 1,000,000 data lines (50 to a page, about 60 MB) into a fresh folder under the
// temporary directory, then times: opening it with page 1 measured (the measuring driver stands in for
// the screen), measuring every page to the last, single page walks, and the viewer's find of a word on
// the last page from page 1 (with the pages not yet counted, and counted); and reports the peak memory
// the open document added per data line. Usage: report_bench [data lines]

#include "common/clock.h"
#include "common/user_dialogs.h"
#include "language/report_problem.h"
#include "report/find_state.h"
#include "report/report_document.h"
#include "viewer/viewer_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A kB value of /proc/self/status ("VmHWM", "VmRSS"), in bytes.
long long StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::atoll(line.c_str() + key.size() + 1) * 1024;
    return 0;
}

// Lowers the peak the kernel keeps to the present size, so VmHWM shows what comes after.
void ResetPeakMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
}

// The best wall time of `tool option word path` out of a few runs (word may be empty).
double ToolSeconds(std::string tool, std::string option, std::string word, std::string path) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char*> arguments = {tool.data(), option.data()};
        if (!word.empty())
            arguments.push_back(word.data());
        arguments.push_back(path.data());
        arguments.push_back(nullptr);
        const auto start = Clock::now();
        pid_t child = 0;
        if (posix_spawnp(&child, tool.c_str(), &actions, nullptr, arguments.data(), environ) != 0) {
            std::fprintf(stderr, "cannot run %s\n", tool.c_str());
            std::exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        best = std::min(best, SecondsSince(start));
        posix_spawn_file_actions_destroy(&actions);
    }
    return best;
}

void WriteReport(const std::string& path, long long dataLines) {
    std::ofstream out(path, std::ios::binary);
    // The header takes 400 twips, so 50 lines of 200 twips pass a MAXY of 10300 on the 50th.
    out << "REPORT_TITLE=Benchmark\r\nMAXY=10300\r\nCOMMON={F=arial;S=8}\r\n$AMOUNT=6000\r\n[HEADER]\r\n"
           "{F=arial;S=12;B=Y}Customer list{B=N}{\\N}\r\n{XYLINE=0,400,11000,400}{\\N}\r\n[DATA]\r\n";
    char line[128];
    for (long long i = 1; i <= dataLines; ++i) {
        const int length =
            std::snprintf(line, sizeof line,
                          "{50}Customer %07lld{2500}Invoice %06lld{A=R;$AMOUNT}%lld.%02lld{A=L}{\\N}\r\n", i,
                          i % 999983, (i * 7919) % 100000, i % 100);
        out.write(line, length);
    }
    out << "END_OF_FILE\r\n";
}

class SilentDialogs : public tyx::UserDialogs {
public:
    void showMessage(tyx::MessageIcon, const std::string&, const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool askYesNo(tyx::MessageIcon, const std::string&, const std::string& text) override {
        std::fprintf(stderr, "problem: %s\n", text.c_str());
        return true;
    }
};

// The viewer's window stands aside: only the controller's find is timed.
class NoWindow : public tyx::ViewerView, public tyx::ViewerPrompts {
public:
    void resetSurface() override {}
    void drawPage(int) override {}
    bool setZoom(double) override { return true; }
    void resetScroll() override {}
    void setStatusText(const std::string&) override {}
    void setBusy(bool) override {}
    void setCaption(const std::string&) override {}
    void updateToolbar() override {}
    std::optional<std::string> pagePicture(tyx::PictureFormat, std::string&) override { return std::nullopt; }
    std::optional<std::string> askPage() override { return std::nullopt; }
    std::optional<tyx::ChosenFile> chooseFile(const tyx::FileQuestion&) override { return std::nullopt; }
    void withProgress(const std::function<void(const tyx::WorkStep& step)>&) override {}
};

class NoDesktop : public tyx::Shell {
public:
    void openTarget(const std::string&) override {}
};

// The seconds the viewer's find takes from page 1 to the word on page, best of a few runs on a freshly
// opened report; with countFirst, the pages are counted before (as an idle viewer does).
double FindSeconds(const std::string& path, const std::string& folder, const std::string& word, int page,
                   bool countFirst, tyx::SystemClock& clock, tyx::UserDialogs& dialogs) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        NoWindow window;
        NoDesktop desktop;
        tyx::ViewerController viewer(window, window, dialogs, desktop, clock, folder);
        if (viewer.open(path, path, false) != tyx::OpenOutcome::Shown) {
            std::fprintf(stderr, "the viewer did not open the report\n");
            std::exit(1);
        }
        if (countFirst)
            viewer.document().locateLastPage(viewer.renderContext().renderState);
        const auto start = Clock::now();
        const tyx::FindResult found = viewer.find({word, false, true, false});
        best = std::min(best, SecondsSince(start));
        if (found.outcome != tyx::FindOutcome::Found || viewer.session().currentPage != page) {
            std::fprintf(stderr, "the find ended on page %d, not %d\n", viewer.session().currentPage, page);
            std::exit(1);
        }
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    const long long dataLines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    std::string pattern = (std::filesystem::temp_directory_path() / "tyx-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot create a folder under %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return 1;
    }
    const std::string folder = pattern;
    const std::string path = folder + "/bench.tyx";
    WriteReport(path, dataLines);
    const auto fileBytes = std::filesystem::file_size(path);
    const double wc = ToolSeconds("wc", "-l", "", path); // also brings the file into the page cache
    // The last data line's customer number, as the report spells it and in lower case (the find
    // ignores case, as grep -i does).
    char lastCustomer[32];
    std::snprintf(lastCustomer, sizeof lastCustomer, "Customer %07lld", dataLines);
    const double grep = ToolSeconds("grep", "-c", lastCustomer, path);
    lastCustomer[0] = 'c';
    const double grepNoCase = ToolSeconds("grep", "-ci", lastCustomer, path);

    tyx::SystemClock systemClock;
    SilentDialogs dialogs;
    tyx::ProblemReporter problems(dialogs);
    tyx::IncludeDelimiters delimiters;

    // Each figure is the best of a few runs on a fresh document: other work on the machine only ever
    // makes a run slower. The memory figure comes from the first run.
    constexpr int kRuns = 3;
    double open = 1e9;
    double allPages = 1e9;
    long long growth = 0;
    int pages = 0;
    for (int run = 0; run < kRuns; ++run) {
        ResetPeakMemory();
        const long long baseline = StatusBytes("VmRSS");
        tyx::ReportDocument document(systemClock, folder);
        auto start = Clock::now();
        const tyx::LoadResult result = document.load({path}, delimiters, problems);
        if (!result.loaded()) {
            std::fprintf(stderr, "the report did not open (reason %d)\n", static_cast<int>(*result.failure));
            return 1;
        }
        tyx::RenderState state = document.header().startingRenderState();
        tyx::FindState noSearch;
        document.measurePage(1, state, noSearch);
        open = std::min(open, SecondsSince(start));
        start = Clock::now();
        pages = document.locateLastPage(state);
        allPages = std::min(allPages, SecondsSince(start));
        if (run == 0)
            growth = StatusBytes("VmHWM") - baseline;
    }

    tyx::ReportDocument document(systemClock, folder);
    document.load({path}, delimiters, problems);
    tyx::RenderState state = document.header().startingRenderState();
    tyx::FindState noSearch;
    document.locateLastPage(state);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> anyPage(1, pages);
    constexpr int kWalks = 200;
    double slowestWalk = 0;
    const auto walksStart = Clock::now();
    for (int walk = 0; walk < kWalks; ++walk) {
        const auto walkStart = Clock::now();
        document.measurePage(anyPage(random), state, noSearch);
        slowestWalk = std::max(slowestWalk, SecondsSince(walkStart));
    }
    const double averageWalk = SecondsSince(walksStart) / kWalks;

    // The last data line is on the last page of 50 lines (one more page may follow with END_OF_FILE alone).
    const int lastLinePage = static_cast<int>((dataLines + 49) / 50);
    const double findCold =
        FindSeconds(path, folder, lastCustomer, lastLinePage, false, systemClock, dialogs);
    const double findCounted =
        FindSeconds(path, folder, lastCustomer, lastLinePage, true, systemClock, dialogs);

    std::printf("report: %lld data lines, %llu bytes, %d pages\n", dataLines,
                static_cast<unsigned long long>(fileBytes), pages);
    std::printf("wc -l:                    %8.1f ms\n", wc * 1e3);
    std::printf("open + page 1:            %8.1f ms  = %5.1f x wc -l   (goal 10 x)\n", open * 1e3, open / wc);
    std::printf("measure every page:       %8.1f ms  = %5.1f x wc -l   (goal 20 x)\n", allPages * 1e3,
                allPages / wc);
    std::printf("one page walk (random):   %8.3f ms average, %.3f ms slowest   (goal < 20 ms)\n",
                averageWalk * 1e3, slowestWalk * 1e3);
    std::printf("grep -c, grep -ci:        %8.1f ms, %.1f ms\n", grep * 1e3, grepNoCase * 1e3);
    std::printf("find on the last page:    %8.1f ms  = %5.1f x grep -c  (goal 10 x)\n", findCold * 1e3,
                findCold / grep);
    std::printf("  the same, pages counted:%8.1f ms  = %5.1f x grep -c\n", findCounted * 1e3,
                findCounted / grep);
    std::printf("peak memory growth:       %8.1f MB  = %5.1f bytes per data line   (goal <= 16)\n",
                static_cast<double>(growth) / 1e6, static_cast<double>(growth) / dataLines);

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
