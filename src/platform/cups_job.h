#pragma once

#include <string>

namespace tyx {

// What a print job is handed to CUPS with.
struct CupsJobRequest {
    std::string printer; // the queue's name
    std::string title;   // the job's name in the queue
    std::string media;   // the paper as CUPS names it ("A4")
    int copies = 1;
    bool landscape = false;
};

// Hands the PDF file to CUPS as one job over the scheduler's own protocol, as lp would, on a
// connection that gives up after a minute without an answer. Empty when the job was taken and will
// print: pending, held, printing, stopped with its printer (it prints once the printer is started) or
// completed. Otherwise the scheduler's words why not: the printer refused the job, or the job was
// cancelled, aborted or deleted (with its printer) at once.
std::string SubmitPdfJob(const CupsJobRequest& request, const std::string& pdfFile);

} // namespace tyx
