#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tyx::test {

// How a program run ended.
struct ProgramRun {
    int exitCode = -1;  // -1 when it could not be started or did not exit normally
    std::string output; // standard output
};

// Runs a program found on PATH with arguments (arguments[0] is the program), without a shell, and
// waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& arguments);
// Starts a program as RunProgram does, with its standard output and error written to outputFile
// (thrown away by default), and returns its process id (-1 when it could not be started).
pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& outputFile = "/dev/null");
// Waits up to timeout for the process started by StartProgram to end: its exit status, or -1 when it is
// still running or did not exit normally.
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout);
// Asks the process started by StartProgram to end (SIGTERM) and waits for it, for up to five seconds
// before it is killed.
void StopProgram(pid_t pid);

// A word of a PDF page and where it lies, in points from the page's top-left corner.
struct PdfWord {
    int page = 0; // from 1
    std::string text;
    double left = 0;
    double top = 0;
};

// The text of each page of a PDF file as pdftotext reads it (empty when the file cannot be read).
std::vector<std::string> PdfPageTexts(const std::string& path);
// The text of all pages of a PDF file, one after the other.
std::string PdfText(const std::string& path);
// The words of a PDF file with their positions, as pdftotext -bbox reads them.
std::vector<PdfWord> PdfWords(const std::string& path);

} // namespace tyx::test
