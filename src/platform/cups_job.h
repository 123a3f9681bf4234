#pragma once

#include <memory>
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

// A CUPS queue as the scheduler described it once: what it takes is asked a single time, not at every
// job (asking took longer than sending a one-page job).
class CupsDestination {
public:
    // The queue of that name, or null with the scheduler's words why in failure.
    static std::unique_ptr<CupsDestination> find(const std::string& printer, std::string& failure);
    ~CupsDestination();
    CupsDestination(const CupsDestination&) = delete;
    CupsDestination& operator=(const CupsDestination&) = delete;

    // Hands the PDF file to the queue as one job over the scheduler's own protocol, as lp would, on a
    // connection that gives up after a minute without an answer. Empty when the job was taken and will
    // print: pending, held, printing, stopped with its printer (it prints once the printer is started)
    // or completed. Otherwise the scheduler's words why not: the printer refused the job, or the job
    // was cancelled, aborted or deleted (with its printer) at once. jobId becomes the job's number in
    // the queue once the job was taken.
    std::string submit(const CupsJobRequest& request, const std::string& pdfFile, int& jobId) const;

private:
    struct Described;
    explicit CupsDestination(std::unique_ptr<Described> described);
    std::unique_ptr<Described> m_described;
};

} // namespace tyx
