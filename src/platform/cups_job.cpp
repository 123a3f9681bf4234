#include "platform/cups_job.h"

#include <cstdio>
#include <cups/cups.h>
#include <memory>

namespace tyx {

namespace {

constexpr int kConnectTimeoutMs = 30000;
constexpr double kAnswerTimeoutSeconds = 60;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string LastCupsError(const char* fallback) {
    const char* error = cupsLastErrorString();
    return error && *error ? error : fallback;
}

// Why a job CUPS took will not print, or "" when it will, from the job's state in the scheduler's
// answer to its last document: taken is not yet printed, a job cancelled or deleted (with its printer)
// at once was not.
std::string WhyJobWillNotPrint(int jobId, ipp_t* answer) {
    ipp_attribute_t* state = answer ? ippFindAttribute(answer, "job-state", IPP_TAG_ENUM) : nullptr;
    const std::string job = "job " + std::to_string(jobId);
    switch (state ? ippGetInteger(state, 0) : 0) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_COMPLETED:
        return {};
    case IPP_JSTATE_CANCELED:
        return job + " was cancelled";
    case IPP_JSTATE_ABORTED:
        return job + " was aborted";
    default:
        return job + " is not known to CUPS (" + LastCupsError("no answer") + ")";
    }
}

// A connection to the scheduler that fails a request waiting longer than a minute instead of blocking
// the caller (there is no callback to wait on), or null with the reason in failure.
Connection Connect(std::string& failure) {
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kConnectTimeoutMs, nullptr));
    if (!http)
        failure = LastCupsError("the scheduler cannot be reached");
    else
        httpSetTimeout(http.get(), kAnswerTimeoutSeconds, nullptr, nullptr);
    return http;
}

} // namespace

struct CupsDestination::Described {
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    ~Described() {
        cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
    }

    // Sends the file as the job's one document; "" when CUPS took all of it and will print it.
    std::string sendDocument(http_t* http, const CupsJobRequest& request, int job,
                             const std::string& pdfFile) const {
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(pdfFile.c_str(), "rb"));
        if (!file)
            return pdfFile + ": cannot be read";
        if (cupsStartDestDocument(http, dest, info, job, request.title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                                  1) != HTTP_STATUS_CONTINUE)
            return LastCupsError("the document was refused");
        char block[kBlockBytes];
        for (std::size_t read; (read = std::fread(block, 1, sizeof block, file.get())) > 0;)
            if (cupsWriteRequestData(http, block, read) != HTTP_STATUS_CONTINUE)
                return LastCupsError("the document could not be sent");
        if (std::ferror(file.get()))
            return pdfFile + ": cannot be read";
        // As cupsFinishDestDocument, keeping the answer: it tells the job's state.
        ipp_t* answer = cupsGetResponse(http, "/");
        const std::string failure = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                                        ? LastCupsError("the document was refused")
                                        : WhyJobWillNotPrint(job, answer);
        ippDelete(answer);
        return failure;
    }
};

CupsDestination::CupsDestination(std::unique_ptr<Described> described) : m_described(std::move(described)) {}

CupsDestination::~CupsDestination() = default;

std::unique_ptr<CupsDestination> CupsDestination::find(const std::string& printer, std::string& failure) {
    const Connection http = Connect(failure);
    if (!http)
        return nullptr;
    auto described = std::make_unique<Described>();
    described->dest = cupsGetNamedDest(http.get(), printer.c_str(), nullptr);
    if (described->dest)
        described->info = cupsCopyDestInfo(http.get(), described->dest);
    if (!described->info) {
        failure = LastCupsError("the printer is not known to CUPS");
        return nullptr;
    }
    return std::unique_ptr<CupsDestination>(new CupsDestination(std::move(described)));
}

std::string CupsDestination::submit(const CupsJobRequest& request, const std::string& pdfFile,
                                    int& jobId) const {
    std::string failure;
    const Connection http = Connect(failure);
    if (!http)
        return failure;
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", request.media.c_str(), 0, &options);
    if (request.copies > 1)
        count = cupsAddOption("copies", std::to_string(request.copies).c_str(), count, &options);
    if (request.landscape)
        count = cupsParseOptions("landscape", count, &options); // as lp's "-o landscape"
    int job = 0;
    const ipp_status_t created = cupsCreateDestJob(http.get(), m_described->dest, m_described->info, &job,
                                                   request.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job == 0)
        return LastCupsError("the job was refused");
    if (failure = m_described->sendDocument(http.get(), request, job, pdfFile); !failure.empty())
        cupsCancelDestJob(http.get(), m_described->dest, job);
    else
        jobId = job;
    return failure;
}

} // namespace tyx
