/*
 * Reads the job number from lp's answer text and asks the default CUPS connection for that job's
 * state, turning it into a reason the job will not print, or nothing.
 */
#include "platform/cups_job_state.h"

#include <cups/cups.h>
#include <regex>

namespace tyx {

std::optional<int> JobIdOfLpAnswer(const std::string& answer) {
    // The number is the digits after the last hyphen of the request id, followed by a blank:
    // "request id is Office-12 (1 file(s))" gives 12.
    static const std::regex kRequestId(R"(request id is \S*-(\d+) )");
    std::smatch match;
    if (!std::regex_search(answer, match, kRequestId))
        return std::nullopt;
    // stoi throws when the digits exceed int's range; that case yields nothing instead of an
    // exception.
    try {
        return std::stoi(match[1].str());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> WhyJobWillNotPrint(int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kAttributes[] = {"job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  kAttributes);
    // cupsDoRequest takes the request and frees it.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* state = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr;
    const int value = state ? ippGetInteger(state, 0) : 0;
    // Kept as text for the message when no job-state came back.
    const std::string failure = cupsLastErrorString() ? cupsLastErrorString() : "";
    ippDelete(response);
    const std::string job = "job " + std::to_string(jobId);
    switch (value) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_COMPLETED:
        return std::nullopt;
    case IPP_JSTATE_CANCELED:
        return job + " was cancelled";
    case IPP_JSTATE_ABORTED:
        return job + " was aborted";
    // A missing answer or a missing job-state gives 0, which lands here.
    default:
        return job + " is not known to CUPS (" + failure + ")";
    }
}

} // namespace tyx
