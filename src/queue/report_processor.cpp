// Processing one report of the queue folder: from its released name to paper, a viewer or a sender.

#include "queue/report_processor.h"

#include "common/files.h"
#include "common/free_space.h"
#include "common/language.h"
#include "common/line_reader.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "queue/forward_copy.h"
#include "queue/queue_directory.h"
#include "queue/queue_naming.h"
#include "queue/server_read_policy.h"
#include "render/print_job.h"
#include "render/printer_service.h"
#include "render/render_context.h"
#include "report/conversion_table.h"
#include "report/report_document.h"
#include "report/report_preamble.h"

#include <filesystem>

namespace tyx {

namespace {

// A report copy that is written already expanded: no line holds a line feed, so no line is taken for
// an include line a second time (lines of included files are taken as they are).
const IncludeDelimiters kNoIncludes{"\n", "\n"};

void RemovePath(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The folder where documents keep their copies while the console prints them.
constexpr const char* kDocumentFolderName = "Console";
// The folder of the copies of reports on their way to another console.
constexpr const char* kForwardFolderName = "Forward";

// Deletes every file of a folder when it goes out of scope: the copies a printed document leaves.
class EmptiedAtExit {
public:
    explicit EmptiedAtExit(std::string folder) : m_folder(std::move(folder)) {
        std::error_code ignored;
        std::filesystem::create_directories(m_folder, ignored);
    }
    ~EmptiedAtExit() {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(m_folder, error), end; !error && entry != end;
             entry.increment(error))
            RemovePath(entry->path().string());
    }
    EmptiedAtExit(const EmptiedAtExit&) = delete;
    EmptiedAtExit& operator=(const EmptiedAtExit&) = delete;

private:
    std::string m_folder;
};

// What a report entry asks for before it is expanded: the conversion table its preamble names ("" for
// none), and whether a line anywhere (in upper case, untrimmed) asks for it to be shown instead of printed.
struct EntryRequests {
    std::string conversionTable;
    bool asksForViewer = false;
};

// Both in one reading; lookForTable false reads only the second. Once the preamble names a table the
// reading stops: the copy is read again after its conversion, which may change what the lines say.
EntryRequests ReadEntryRequests(const std::string& path, bool lookForTable) {
    PreambleCollector preamble;
    EntryRequests requests;
    LineReader reader(path);
    for (std::string line; reader.next(line);) {
        if (lookForTable && preamble.line(line)) {
            requests.conversionTable = preamble.preamble().conversionTable.value_or("");
            if (!requests.conversionTable.empty())
                break;
        }
        if (EqualsNoCase(line, "OPEN_VIEW") || EqualsNoCase(line, "OPEN_VIEWER"))
            requests.asksForViewer = true;
    }
    return requests;
}

// Rewrites the entry copy through the conversion table its preamble names, if any, and tells what the
// copy then asks for.
EntryRequests ConvertEntry(const std::string& copy, ProblemReporter& problems) {
    const EntryRequests requests = ReadEntryRequests(copy, true);
    if (requests.conversionTable.empty())
        return requests;
    ApplyConversion(copy, ConversionTablePath(requests.conversionTable), problems);
    return ReadEntryRequests(copy, false);
}

// Why a report that could not be loaded is held. The viewer's texts for missing markers go on to say
// that the program ends, which the print server does not; its others serve as they are.
std::string NotLoadedText(LoadFailure failure) {
    switch (failure) {
    case LoadFailure::NoMarkers:
        return Message(Msg::LinesHeaderDataMissing);
    case LoadFailure::NoHeader:
        return Message(Msg::LineHeaderMissing);
    case LoadFailure::NoData:
        return Message(Msg::LineDataMissing);
    case LoadFailure::TooShort:
        return Message(Msg::FileTooShortForReport);
    case LoadFailure::LongLine:
        return Message(Msg::ReportLineTooLong);
    case LoadFailure::DataFileUnreadable:
        return Message(Msg::DataFileCannotBeOpened);
    case LoadFailure::ListingUnreadable:
        return Message(Msg::TextListingCannotBeOpened);
    case LoadFailure::PackedTooLarge:
        return Message(Msg::PackedReportRefusedFileIn);
    case LoadFailure::PackedDamaged:
        return Message(Msg::PackedReportCannotBeUnpacked);
    case LoadFailure::NothingNamed:
    case LoadFailure::Unreadable:
        break;
    }
    return "";
}

} // namespace

ReportProcessor::ReportProcessor(QueueDirectory& queue, ConsoleServices& services)
    : m_queue(queue), m_services(services), m_problems(services.dialogs), m_viewers(services.processes) {
    // The print server runs unattended: report content problems are not shown.
    m_problems.setEnabled(false);
}

void ReportProcessor::showStatus(const std::string& text) const {
    if (m_status)
        m_status(text);
}

HoldReason ReportProcessor::refusalReason(ReadRefusal refusal) {
    switch (refusal) {
    case ReadRefusal::Outside:
        return held::kFileOutsideReadPaths;
    case ReadRefusal::NotRegular:
        return held::kFileNotRegular;
    case ReadRefusal::Private:
        return held::kPrivateFile;
    default:
        return held::kFileTooLarge;
    }
}

ReportOutcome ReportProcessor::hold(const std::string& name, const HoldReason& reason,
                                    const std::string& detail) {
    return holdAs(name, WithoutReportExtension(name) + ".TY", reason, detail);
}

ReportOutcome ReportProcessor::holdAs(const std::string& name, const std::string& heldName,
                                      const HoldReason& reason, const std::string& detail) {
    m_queue.rename(name, heldName);
    const std::string because = detail.empty() ? "" : " (" + detail + ")";
    showStatus(Message(reason.sentence) + " " + heldName + because);
    m_disposal.heldName = heldName;
    m_disposal.reason = HeldCauseText(reason, detail);
    return ReportOutcome::Held;
}

ReportOutcome ReportProcessor::processReport(const std::string& name, const std::string& copy) {
    std::error_code error;
    const auto size = std::filesystem::file_size(copy, error);
    if (error)
        return ReportOutcome::LeftAlone;
    if (size == 0) {
        m_queue.remove(name);
        return ReportOutcome::Deleted;
    }
    if (ConvertEntry(copy, m_problems).asksForViewer)
        return handToViewer(name);

    // Outside the queue: a full queue folder keeps nothing from printing, and nobody else writes there.
    const std::string workingCopy = workingCopyPath();
    const ReadPolicy policy = readPolicy();
    DiscardedLines noLines;
    const ExpansionResult expansion = ExpandIncludes(copy, workingCopy, m_delimiters, noLines, {},
                                                     Msg::IncludedFileUnreadable, policy, m_queue.path());
    if (!expansion.sourceRead)
        return ReportOutcome::LeftAlone;
    if (expansion.refused)
        return hold(name, refusalReason(expansion.refused.refusal), expansion.refused.file);
    if (!expansion.written)
        return deferredForRoom(m_services.tempDirectory) ? ReportOutcome::Deferred
                                                         : hold(name, held::kNotWrittenInFull);

    const std::string documentFolder = JoinPath(m_services.tempDirectory, kDocumentFolderName);
    const EmptiedAtExit documentCopies(documentFolder);
    ReportDocument document(m_services.clock, documentFolder);
    IncludeDelimiters delimiters = kNoIncludes;
    const LoadResult loaded = document.load({workingCopy}, delimiters, m_problems);
    m_problems.setEnabled(false);
    if (loaded.failure)
        return hold(name, held::kCannotBeRead, NotLoadedText(*loaded.failure));
    m_delimiters = delimiters;
    const std::string host = Trim(document.header().sendTo);
    if (host.empty())
        return print(name, document, policy);
    if (!m_forward)
        return hold(name, held::kNotPreparedForForwarding, host);
    if (TimesForwarded(workingCopy) >= kMaxForwards)
        return hold(name, held::kForwardedTooOften, host);
    const char open = m_delimiters.open.empty() ? '{' : m_delimiters.open.front();
    const std::string copyFolder = JoinPath(m_services.tempDirectory, kForwardFolderName);
    std::error_code ignored;
    std::filesystem::create_directories(copyFolder, ignored);
    PreparedForward forward =
        PrepareForward({name, workingCopy, host, copyFolder}, m_queue.path(), open, policy);
    if (forward.refused)
        return hold(name, refusalReason(forward.refused.refusal), forward.refused.file);
    if (!forward.job)
        return hold(name, held::kNotPreparedForForwarding, host);
    m_forward(std::move(*forward.job));
    return ReportOutcome::Forwarded;
}

bool ReportProcessor::deferredForRoom(const std::string& folder) {
    // A write that failed with less than the reserve left on its disk failed for want of room.
    if (RoomIn(folder, kDiskRoomReserve) >= kDiskRoomReserve)
        return false;
    m_deferredBecause = Message(Msg::NoRoomLeftOnDisk) + " " + folder;
    return true;
}

ReportOutcome ReportProcessor::deferForPrinterSystem() {
    m_deferredBecause = Message(Msg::PrinterSystemSilent);
    return ReportOutcome::Deferred;
}

std::string ReportProcessor::workingCopyPath() const {
    return JoinPath(m_services.tempDirectory, kWorkingCopyName);
}

std::string ReportProcessor::entryCopyPath() const {
    return JoinPath(m_services.tempDirectory, kEntryCopyName);
}

void ReportProcessor::removeWorkingCopy() const {
    RemovePath(workingCopyPath());
    RemovePath(entryCopyPath());
}

ReportOutcome ReportProcessor::handToViewer(const std::string& name) {
    if (m_services.viewerProgram.empty())
        return hold(name, held::kAsksForViewer);
    const int maximum = ViewerProcesses::maximum(m_services.settings);
    if (!m_viewers.roomFor(maximum))
        return hold(name, held::kTooManyViewers, "OPEN_VIEW_MAX=" + std::to_string(maximum));
    const std::string viewerName = name.substr(0, name.size() < 3 ? 0 : name.size() - 3) + "v";
    m_queue.remove(viewerName);
    m_queue.rename(name, viewerName);
    if (!m_viewers.start(m_services.viewerProgram, m_queue.file(viewerName)))
        m_services.dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                       Message(Msg::ReportViewerCannotBeStarted));
    return ReportOutcome::Viewed;
}

std::optional<std::string> ReportProcessor::printerFor(const std::string& requested, bool& silent) {
    if (m_currentPrinter.empty())
        m_currentPrinter = m_services.printer.defaultPrinter();
    if (requested.empty())
        return m_currentPrinter;
    const PrinterList installed = m_services.printer.installedPrinters();
    silent = installed.status.failure == PrinterFailure::SystemUnavailable;
    for (const std::string& name : installed.names)
        if (EqualsNoCase(name, requested))
            return m_currentPrinter = name;
    return std::nullopt;
}

std::string ReportProcessor::sourceTypeOf(const std::string& name) {
    const std::string made = WithoutReportExtension(name);
    for (const char* type : {"TYD", "TXT", "LST", "PRN"})
        if (HasExtension(made, std::string(".") + type))
            return type;
    return "TYX";
}

ReadPolicy ReportProcessor::readPolicy() const {
    ReadPolicy policy = ServerReadPolicy(m_queue.path(), m_unpackedDirectory, m_services.settings);
    if (m_companions)
        policy.limitFolder(m_queue.path(), *m_companions);
    return policy;
}

ReportOutcome ReportProcessor::print(const std::string& name, ReportDocument& document,
                                     const ReadPolicy& policy) {
    const ReportHeader& header = document.header();
    PrintJobRequest request;
    std::string requested = Trim(header.printer);
    if (requested.empty())
        requested = Trim(m_services.settings.typeSetting(sourceTypeOf(name), "PRINTER"));
    bool silent = false;
    const std::optional<std::string> printer = printerFor(requested, silent);
    if (silent)
        return deferForPrinterSystem();
    if (!printer)
        return hold(name, held::kPrinterNotInstalled, requested);
    m_disposal.printer = *printer;
    request.setup = ReportDocumentSetup(document, {*printer, ""},
                                        header.copies > 0 ? static_cast<int>(header.copies) : 1);
    // The job is named after the queue file, whatever the report's title.
    request.setup.title = name;
    // The print server counts MAXY from the top of the page, not from TM.
    request.lineStart = 0;

    RenderContext context(m_problems, m_services.shell, m_services.clock, m_executed);
    BindLoadedDocument(context, document, m_queue.path());
    // A packed report of the queue was unpacked before it came in as a plain report: its pictures lie
    // in the folder it was unpacked into.
    context.unpackedDirectory = m_unpackedDirectory;
    context.readPolicy = policy;

    // A picture the policy refuses cancels the job before anything reaches the printer.
    const PrintJobResult result = PrintReportPages(document, context, m_services.printer, request,
                                                   [&context](int) { return !context.refusedPicture; });
    // A job that did not end printed discarded its pages: a held report has printed none, in no job.
    if (result.end == PrintJobEnd::Printed) {
        m_disposal.pages = result.pagesPrinted;
        m_disposal.printerJob = result.status.jobId;
    }
    if (context.refusedPicture)
        return hold(name, refusalReason(context.refusedPicture.refusal), context.refusedPicture.file);
    if (result.status.failure == PrinterFailure::SystemUnavailable)
        return deferForPrinterSystem();
    // The pages wait in a spool file of the temporary folder until lp takes them.
    if (result.end == PrintJobEnd::Failed && deferredForRoom(m_services.tempDirectory))
        return ReportOutcome::Deferred;
    if (result.end != PrintJobEnd::Printed) {
        std::string detail = request.setup.destination.printer;
        if (!result.status.detail.empty())
            detail += (detail.empty() ? "" : ": ") + result.status.detail;
        return hold(name, held::kPrintingFailed, detail);
    }
    m_queue.remove(name);
    return ReportOutcome::Printed;
}

} // namespace tyx
