// The first step for a released entry: turning listings, data files and packed reports into reports.

#include "common/files.h"
#include "common/language.h"
#include "common/text.h"
#include "console/queue_directory.h"
#include "console/queue_naming.h"
#include "console/report_processor.h"
#include "report/attachment_container.h"
#include "report/listing_conversion.h"
#include "report/packed_report.h"
#include "report/template_merge.h"

#include <filesystem>

namespace tyx {

namespace {

// The status text of a file that cannot be made into a report.
constexpr int kNotConvertedMessage = 314;

} // namespace

ReportOutcome ReportProcessor::disposeOfReleased(const std::string& name) {
    // An entry is read like any file a report names: a link planted in the queue leads nowhere else.
    const ReadRefusal refusal = readPolicy().check(m_queue.file(name)).refusal;
    if (refusal == ReadRefusal::Missing)
        return ReportOutcome::LeftAlone;
    if (refusal != ReadRefusal::None)
        return holdAs(name, HeldName(name).value_or(name + ".TY"), RefusalMessage(refusal), name);
    for (const char* type : {"TXT", "LST", "PRN"})
        if (HasExtension(name, std::string(".") + type))
            return processListing(name, type);
    if (HasExtension(name, ".TYD"))
        return processDataFile(name);
    if (IsPackedReport(m_queue.file(name)))
        return processPackedReport(name);
    return processReport(name);
}

ReportOutcome ReportProcessor::processListing(const std::string& name, const std::string& type) {
    // A report made from X.PRN is X.PRN.PRN, from any other listing X.TXT.TYX.
    const std::string report = name + (type == "PRN" ? ".PRN" : ".TYX");
    if (!ConvertListing(m_queue.file(name), m_queue.file(report),
                        ListingSettingsFor(m_services.settings, type), m_services.dialogs)) {
        m_queue.remove(report);
        return holdAs(name, *HeldName(name), kNotConvertedMessage);
    }
    if (type == "PRN") {
        m_queue.remove(name);
        return processReport(report);
    }
    const ReportOutcome outcome = processReport(report);
    m_queue.remove(name);
    return outcome;
}

ReportOutcome ReportProcessor::processDataFile(const std::string& name) {
    const std::string report = name + ".TYX";
    const MergeResult merge = MergeTemplate(m_queue.file(name), m_queue.file(report), readPolicy());
    if (merge.merged()) {
        m_queue.remove(name);
        return processReport(report);
    }
    m_queue.remove(report);
    if (merge.end == MergeResult::End::Refused)
        return holdAs(name, *HeldName(name), RefusalMessage(merge.refusal), merge.templatePath);
    if (merge.end == MergeResult::End::NotWritten)
        return holdAs(name, *HeldName(name), kNotWrittenMessage);
    // A data file that names no readable template is discarded, as before the merge was split off.
    m_queue.remove(name);
    return ReportOutcome::Deleted;
}

ReportOutcome ReportProcessor::processPackedReport(const std::string& name) {
    std::string copyName;
    if (const auto container = UnpackQuietly(m_queue.file(name), m_services.tempDirectory, m_services.zip)) {
        const std::vector<std::string> documents = ExtractContainer(*container, m_services.tempDirectory);
        if (!documents.empty()) {
            copyName = std::filesystem::path(documents.front()).filename().string() + ".tyx";
            std::error_code error;
            std::filesystem::copy_file(documents.front(), m_queue.file(copyName),
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error)
                copyName.clear();
        }
    }
    if (copyName.empty())
        return hold(name, kNotConvertedMessage);
    m_queue.remove(name);
    return processReport(copyName);
}

} // namespace tyx
