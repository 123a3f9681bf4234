// The first step for a released entry: turning listings, data files and packed reports into reports.

#include "common/files.h"
#include "common/language.h"
#include "common/text.h"
#include "queue/queue_arrival.h"
#include "queue/queue_directory.h"
#include "queue/queue_entry.h"
#include "queue/queue_naming.h"
#include "queue/report_processor.h"
#include "queue/work_marker.h"
#include "report/listing_conversion.h"
#include "report/packed_report.h"
#include "report/template_merge.h"
#include "report/unpacked_report.h"
#include "report/work_folder.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace tyx {

namespace {

// Copies an unpacked report into the queue as a new file, never through a link found under its name.
// Puts a copy of report into the queue under target's name, or beside a file that has it: the name
// taken, or nothing.
std::optional<std::string> CopyIntoQueue(const std::string& report, const std::string& target) {
    const std::string part = target + ".part";
    const auto bytes = ReadFileBytes(report);
    std::optional<std::string> taken;
    if (bytes && WriteFileBytes(part, *bytes))
        taken = MoveIntoQueue(part, target);
    if (!taken)
        std::remove(part.c_str());
    return taken;
}

} // namespace

ReportOutcome ReportProcessor::disposeOfReleased(const std::string& name) {
    m_disposal = Disposal{};
    m_disposal.name = name;
    m_companions = m_companionsOf ? m_companionsOf(name) : std::nullopt;
    const std::string folder = m_queue.path();
    // An entry the console ended on at its last starts is held, so that the others print.
    const ReportOutcome outcome =
        NoteWorkBegun(folder, name) > kMaxWorkTries
            ? holdAs(name, HeldNameOfEntry(name), held::kEndedWhileWorking, std::to_string(kMaxWorkTries))
            : dispose(name);
    NoteWorkEnded(folder);
    m_disposal.outcome = outcome;
    if (outcome != ReportOutcome::LeftAlone && outcome != ReportOutcome::Deferred && m_disposalListener)
        m_disposalListener(m_disposal);
    return outcome;
}

ReportOutcome ReportProcessor::dispose(const std::string& name) {
    return withEntry(name, [this, &name](const std::string& copy) {
        for (const char* type : {"TXT", "LST", "PRN"})
            if (HasExtension(name, std::string(".") + type))
                return processListing(name, type, copy);
        if (HasExtension(name, ".TYD"))
            return processDataFile(name, copy);
        if (IsPackedReport(copy))
            return processPackedReport(name, copy);
        return processReport(name, copy);
    });
}

ReportOutcome ReportProcessor::withEntry(const std::string& name,
                                         const std::function<ReportOutcome(const std::string&)>& process) {
    const std::string copy = entryCopyPath();
    const TakenEntry entry = TakeQueueEntry(m_queue.file(name), copy);
    if (entry.refusal == ReadRefusal::Missing)
        return ReportOutcome::LeftAlone;
    if (entry.refusal != ReadRefusal::None)
        return holdAs(name, HeldNameOfEntry(name), refusalReason(entry.refusal), name);
    if (!entry.copied)
        return deferredForRoom(m_services.tempDirectory)
                   ? ReportOutcome::Deferred
                   : holdAs(name, HeldNameOfEntry(name), held::kNotWrittenInFull);
    return process(copy);
}

ReportOutcome ReportProcessor::processMadeReport(const std::string& name) {
    return withEntry(name, [this, &name](const std::string& copy) { return processReport(name, copy); });
}

ReportOutcome ReportProcessor::processListing(const std::string& name, const std::string& type,
                                              const std::string& copy) {
    // Like an empty report, an empty listing has nothing to print: a blank sheet would only be waste.
    if (std::error_code error; std::filesystem::file_size(copy, error) == 0 && !error) {
        m_queue.remove(name);
        m_disposal.reason = Message(Msg::TextListingEmptyNothingTo);
        return ReportOutcome::Deleted;
    }
    // A report made from X.PRN is X.PRN.PRN, from any other listing X.TXT.TYX.
    const std::string report = name + (type == "PRN" ? ".PRN" : ".TYX");
    if (!ConvertListing(copy, m_queue.file(report), ListingSettingsFor(m_services.settings, type),
                        m_services.dialogs)) {
        m_queue.remove(report);
        if (deferredForRoom(m_queue.path()))
            return ReportOutcome::Deferred;
        return holdAs(name, *HeldName(name), held::kNotConvertible);
    }
    // The listing goes only once its report is done: a console ended meanwhile finds the listing again
    // and makes the report anew, instead of finding X.PRN.PRN alone and taking it for a listing.
    const ReportOutcome outcome = processMadeReport(report);
    m_queue.remove(name);
    return outcome;
}

ReportOutcome ReportProcessor::processDataFile(const std::string& name, const std::string& copy) {
    const std::string report = name + ".TYX";
    const MergeResult merge = MergeTemplate(copy, m_queue.file(report), readPolicy(), m_queue.path());
    if (merge.merged()) {
        m_queue.remove(name);
        return processMadeReport(report);
    }
    m_queue.remove(report);
    if (merge.end == MergeResult::End::Refused)
        return holdAs(name, *HeldName(name), refusalReason(merge.refusal), merge.templatePath);
    if (merge.end == MergeResult::End::NotWritten)
        return deferredForRoom(m_queue.path()) ? ReportOutcome::Deferred
                                               : holdAs(name, *HeldName(name), held::kNotWrittenInFull);
    // Its data would be lost with it: the data file waits for its template instead.
    return holdAs(name, *HeldName(name), held::kTemplateUnreadable, merge.templatePath);
}

// The packed report is unpacked into a folder of its own; its report goes to the queue under the first
// member's name, and the folder, with the pictures the printing looks up, goes once that report is done.
ReportOutcome ReportProcessor::processPackedReport(const std::string& name, const std::string& copy) {
    const UnpackedReport unpacked = UnpackIntoOwnFolder(copy, m_services.tempDirectory, m_services.zip);
    if (unpacked.outcome == UnpackOutcome::TooLarge)
        return hold(name, held::kNotConvertible, Message(Msg::PackedReportRefusedFileIn));
    const std::optional<std::string> queued =
        unpacked.outcome == UnpackOutcome::Unpacked
            ? CopyIntoQueue(unpacked.report,
                            m_queue.file(std::filesystem::path(unpacked.report).filename().string()))
            : std::nullopt;
    if (!queued)
        return hold(name, held::kNotConvertible);
    const std::string queuedName = std::filesystem::path(*queued).filename().string();
    m_queue.remove(name);
    m_unpackedDirectory = unpacked.folder->path();
    const ReportOutcome outcome = processMadeReport(queuedName);
    m_unpackedDirectory.clear();
    return outcome;
}

} // namespace tyx
