/*
 * Runs and watches external programs for tests through posix_spawnp, without a shell, and reads
 * PDF files by running pdftotext on them. RunProgram captures standard output through a pipe and
 * waits for the program to exit. StartProgram leaves the program running with its output sent to a
 * file, to be ended by StopProgram or awaited by WaitForExit, both of which reap it with waitpid.
 * The PDF readers build on RunProgram: PdfPageTexts splits the output at form feeds, PdfText joins
 * those pages, and PdfWords scans the -bbox markup for page and word tags.
 */
#include "fakes/run_program.h"

#include "fakes/wait_until.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, passed to every spawned program.
extern char** environ;

namespace tyx::test {

namespace {

// Spawns arguments with the given file actions; the process id, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // An empty argument list has no program name to look up, so it fails as a failed spawn does.
    if (arguments.empty() || ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits up to timeout for pid to end; true, with its status, when it has.
bool Reaped(pid_t pid, std::chrono::milliseconds timeout, int& status) {
    // WNOHANG keeps each check from blocking; once waitpid returns pid the child has been reaped
    // and cannot be waited for again.
    return WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout);
}

} // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments) {
    ProgramRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, and the child's copy of the read
    // end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const pid_t pid = Spawn(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // With the parent's write end closed, read returns 0 only once the child's copies are closed;
    // output is drained before waitpid so a child that fills the pipe is not left blocked.
    char buffer[4096];
    for (ssize_t got; pid > 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    // A program ended by a signal leaves exitCode at -1.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_APPEND adds to an existing file instead of replacing it, and standard error then shares
    // the same open file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const pid_t pid = Spawn(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void StopProgram(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    // SIGTERM gets five seconds; a process still running after that is killed and waited for
    // without a limit.
    if (!Reaped(pid, std::chrono::seconds(5), status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    int status = 0;
    // On a timeout the process is left unreaped and still running, so StopProgram can still end
    // it.
    return Reaped(pid, timeout, status) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// pdftotext ends every page with a form feed.
std::vector<std::string> PdfPageTexts(const std::string& path) {
    const ProgramRun run = RunProgram({"pdftotext", "-layout", path, "-"});
    std::vector<std::string> pages;
    if (run.exitCode != 0)
        return pages;
    std::size_t start = 0;
    // Text after the last form feed is not kept; for "a\fb\f" the pages are "a" and "b".
    for (std::size_t end; (end = run.output.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(run.output.substr(start, end - start));
    return pages;
}

std::string PdfText(const std::string& path) {
    std::string text;
    for (const std::string& page : PdfPageTexts(path))
        text += page;
    return text;
}

namespace {

// The number in attribute name="..." of the tag at text, or 0.
double Attribute(const std::string& text, std::size_t tag, const std::string& name) {
    const std::size_t at = text.find(name + "=\"", tag);
    // stod reads the number after name=" and stops at the closing quote: xMin="12.5" gives 12.5.
    return at == std::string::npos ? 0 : std::stod(text.substr(at + name.size() + 2));
}

} // namespace

// Reads the <page> and <word xMin=".." yMin=".." ...>text</word> tags of pdftotext's bounding boxes.
std::vector<PdfWord> PdfWords(const std::string& path) {
    const std::string html = RunProgram({"pdftotext", "-bbox", path, "-"}).output;
    std::vector<PdfWord> words;
    int page = 0;
    // Every '<' is looked at in turn, and only tags starting "<page " or "<word " are used.
    // Because page counts the page tags seen so far, words get page numbers from 1.
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) {
            ++page;
        } else if (html.compare(at, 6, "<word ") == 0) {
            // The word's text is whatever lies between the tag's '>' and the next '<', taken as it
            // appears in the markup.
            const std::size_t textStart = html.find('>', at) + 1;
            const std::string text = html.substr(textStart, html.find('<', textStart) - textStart);
            words.push_back({page, text, Attribute(html, at, "xMin"), Attribute(html, at, "yMin")});
        }
    }
    return words;
}

} // namespace tyx::test
