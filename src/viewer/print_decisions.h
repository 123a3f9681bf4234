#pragma once

#include <string>
#include <vector>

namespace tyx {

// The toolbar's Print prints the whole report at once, without a dialog: above this many pages it asks
// first, so that a click meant for one page does not send hundreds.
inline constexpr int kPagesPrintedWithoutAsking = 50;

// Whether Print asks before printing a report of pageCount pages (0: not counted yet, printed
// without asking as the count is still running).
bool AskBeforePrintingAtOnce(int pageCount);

// What Print at once does, for its tooltip and its question: "Print 953 pages on Office" once the pages
// are counted, else "Print every page on Office"; a printer "" (no default) is told
// (Msg::NoDefaultPrinterChooseOne).
std::string PrintAtOnceText(const std::string& printer, int pageCount);

// The status after a job was handed over: "Sent 3 pages to Office (job 42)"; a destination without a
// job number (a PDF file) is named alone.
std::string SentStatusText(int pages, const std::string& destination, int jobId);

// The printer the print dialog starts on: the viewer's printer when it is installed, else the first
// installed one; "" (the PDF file) when none is.
std::string PreselectedPrinter(const std::string& viewerPrinter, const std::vector<std::string>& installed);

} // namespace tyx
