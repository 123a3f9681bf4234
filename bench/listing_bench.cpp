// Converts a listing of about 1,000 pages into a report and compares the throughput with cat copying
// the same file, both measured in this run on this machine. Prints MB/s of the listing for both.
#include "common/user_dialogs.h"
#include "report/listing_conversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp takes the environment as an argument, so the spawned cat gets this process's
// environment through this declaration.
extern char** environ;

namespace {

// 60,000 lines at 60 to a page make 1,000 pages, with 999 form feeds between them.
constexpr int kLines = 60000;
constexpr int kLinesPerPage = 60;
// Each of the two measured commands runs this many times, and only its fastest run counts.
constexpr int kRuns = 15;

// Messages are dropped and every question is answered no, so ConvertListing never waits for a
// person during a timed run.
class SilentDialogs : public tyx::UserDialogs {
public:
    void showMessage(tyx::MessageIcon, const std::string&, const std::string&) override {}
    bool askYesNo(tyx::MessageIcon, const std::string&, const std::string&) override { return false; }
};

// A host listing: columns of text and figures, a form feed before every page but the first.
void WriteListing(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
        if (i > 0 && i % kLinesPerPage == 0)
            out << '\f';
        // For i = 61 this writes ACCT 100061, name 61, invoice {427} and amount 2257.00. Each line
        // ends in CR LF.
        out << "ACCT " << 100000 + i << "  CUSTOMER NAME " << i % 977 << "       INVOICE {" << i * 7
            << "}   AMOUNT " << (i * 37) % 100000 << ".00   DUE 2026-03-14\r\n";
    }
}

// The best of kRuns timings of work, in seconds.
double BestSeconds(const std::function<void()>& work) {
    // The start value is larger than any real run, so the first run always replaces it. The
    // minimum is kept because other load on the machine only ever makes a run slower.
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The command's standard output is opened on destination and truncated, so each run copies the
// whole listing afresh. The wait keeps the child's full run inside the timing.
void Cat(const std::string& source, const std::string& destination) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, destination.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The spawn argument array needs non-const char pointers, so writable copies of both strings
    // are passed.
    char cat[] = "cat";
    std::string sourceArgument = source;
    char* argv[] = {cat, sourceArgument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

int main() {
    // The process id in the name keeps runs that happen at the same time apart.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tyx-listing-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string listing = (folder / "listing.txt").string();
    const std::string copy = (folder / "copy.txt").string();
    const std::string report = (folder / "report.tyx").string();
    WriteListing(listing);
    // The size is in decimal megabytes, which both MB/s lines and the ratio share.
    const double megabytes = static_cast<double>(std::filesystem::file_size(listing)) / 1e6;

    SilentDialogs dialogs;
    const tyx::ListingSettings settings = {"", "", "PORTRAIT", "16840", "11907", "Liberation Mono", "10", ""};
    const double catSeconds = BestSeconds([&] { Cat(listing, copy); });
    const double convertSeconds =
        BestSeconds([&] { tyx::ConvertListing(listing, report, settings, dialogs); });

    std::printf("listing: %d lines, %.2f MB, report %.2f MB\n", kLines, megabytes,
                static_cast<double>(std::filesystem::file_size(report)) / 1e6);
    std::printf("cat:            %8.1f MB/s (%.2f ms)\n", megabytes / catSeconds, catSeconds * 1e3);
    std::printf("ConvertListing: %8.1f MB/s (%.2f ms)\n", megabytes / convertSeconds, convertSeconds * 1e3);
    // A figure above 1 means the conversion is slower than a plain copy.
    std::printf("ConvertListing takes %.2f times as long as cat\n", convertSeconds / catSeconds);
    // The report size was read before this, because the whole folder goes here.
    std::filesystem::remove_all(folder);
    return 0;
}
