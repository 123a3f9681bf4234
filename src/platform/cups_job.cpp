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

// Why a job CUPS took will not print, or "" when it will.
std::string WhyJobWillNotPrint(http_t* http, int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kAttributes[] = {"job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  kAttributes);
    // cupsDoRequest takes the request and frees it.
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_attribute_t* state = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr;
    const int value = state ? ippGetInteger(state, 0) : 0;
    const std::string failure = LastCupsError("no answer");
    ippDelete(response);
    const std::string job = "job " + std::to_string(jobId);
    switch (value) {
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
        return job + " is not known to CUPS (" + failure + ")";
    }
}

// Sends the file as the job's one document; "" when CUPS took all of it.
std::string SendDocument(http_t* http, const CupsJobRequest& request, int job, const std::string& pdfFile) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(pdfFile.c_str(), "rb"));
    if (!file)
        return pdfFile + ": cannot be read";
    if (cupsStartDocument(http, request.printer.c_str(), job, request.title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return LastCupsError("the document was refused");
    char block[kBlockBytes];
    for (std::size_t read; (read = std::fread(block, 1, sizeof block, file.get())) > 0;)
        if (cupsWriteRequestData(http, block, read) != HTTP_STATUS_CONTINUE)
            return LastCupsError("the document could not be sent");
    if (std::ferror(file.get()))
        return pdfFile + ": cannot be read";
    if (cupsFinishDocument(http, request.printer.c_str()) != IPP_STATUS_OK)
        return LastCupsError("the document was refused");
    return {};
}

} // namespace

std::string SubmitPdfJob(const CupsJobRequest& request, const std::string& pdfFile) {
    const Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                       kConnectTimeoutMs, nullptr));
    if (!http)
        return LastCupsError("the scheduler cannot be reached");
    // Without a callback, a request that waits longer than this fails instead of blocking the caller.
    httpSetTimeout(http.get(), kAnswerTimeoutSeconds, nullptr, nullptr);

    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", request.media.c_str(), 0, &options);
    if (request.copies > 1)
        count = cupsAddOption("copies", std::to_string(request.copies).c_str(), count, &options);
    if (request.landscape)
        count = cupsParseOptions("landscape", count, &options); // as lp's "-o landscape"
    const int job = cupsCreateJob(http.get(), request.printer.c_str(), request.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        return LastCupsError("the job was refused");
    if (const std::string failure = SendDocument(http.get(), request, job, pdfFile); !failure.empty()) {
        cupsCancelJob2(http.get(), request.printer.c_str(), job, 0);
        return failure;
    }
    // Taken is not yet printed: a job cancelled or deleted (with its printer) at once was not.
    return WhyJobWillNotPrint(http.get(), job);
}

} // namespace tyx
