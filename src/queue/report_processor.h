#pragma once

#include "common/message_id.h"
#include "language/report_problem.h"
#include "queue/console_services.h"
#include "queue/hold_reasons.h"
#include "queue/viewer_processes.h"
#include "render/executed_list.h"
#include "report/include_expansion.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

class QueueDirectory;
class ReportDocument;

// What became of one released entry.
enum class ReportOutcome {
    Printed,   // printed and deleted
    Deleted,   // an empty file, deleted without printing
    Viewed,    // renamed to its ".v" name and handed to a viewer process
    Forwarded, // handed to the forwarding sender, which resumes the processing loop when done
    Held,      // kept under its held name, with the reason in the status text
    LeftAlone, // could not be read (gone, or being written): tried again at a later pass
    Deferred,  // the printer system did not answer, or the disk is full: left released, tried later
};

// What became of one released entry, as the print server's job log tells it.
struct Disposal {
    std::string name; // the released entry
    ReportOutcome outcome = ReportOutcome::LeftAlone;
    std::string printer; // the printer it went to, or was refused by
    int pages = 0;       // pages handed to the printer
    int printerJob = 0;  // the printing system's number of the job they became; 0: none
    std::string heldName;
    std::string reason; // why it was held
};

// A report whose SEND_TO names another console.
struct ForwardRequest {
    std::string queueName;   // the report's bare name in the queue folder
    std::string workingCopy; // full path of the report with its includes expanded
    std::string host;        // the SEND_TO value
    std::string copyFolder;  // where the copy that travels is written: a folder of the console's own
};

struct ForwardJob;

// Hands a report, its forward copy written, to the sender that forwards it to another console.
using ForwardHook = std::function<void(ForwardJob)>;

// The report being processed, with its includes expanded, in the console's private temporary folder.
inline constexpr const char* kWorkingCopyName = "00000000.$$$";
// The queue entry being processed, as it was read once from the queue, beside the working copy.
inline constexpr const char* kEntryCopyName = "00000001.$$$";

// Disposes of the released entries of the queue folder, one at a time: listings are converted, data
// files merged and packed reports unpacked into reports; a report is then shown by a viewer process,
// forwarded, or printed and deleted. A report that cannot be printed or read is held, never deleted.
class ReportProcessor {
public:
    ReportProcessor(QueueDirectory& queue, ConsoleServices& services);
    ReportProcessor(const ReportProcessor&) = delete;
    ReportProcessor& operator=(const ReportProcessor&) = delete;

    // Where status texts go (the console's status bar).
    void setStatusListener(std::function<void(const std::string&)> listener) {
        m_status = std::move(listener);
    }
    // The sender of SEND_TO reports; without one they are held with a status text.
    void setForwardHook(ForwardHook hook) { m_forward = std::move(hook); }
    // Tells, for a released entry, the files of the queue folder it may read: for one from the network,
    // only those that came with it; nothing for one put into the folder directly, which may read any.
    using CompanionsOf = std::function<std::optional<std::vector<std::string>>(const std::string& name)>;
    void setCompanionsOf(CompanionsOf companionsOf) { m_companionsOf = std::move(companionsOf); }
    // Hears what became of each released entry that was disposed of (not of one left alone).
    void setDisposalListener(std::function<void(const Disposal&)> listener) {
        m_disposalListener = std::move(listener);
    }

    // Disposes of a released entry by its extension: .TXT and .LST through name + ".TYX", .PRN through
    // name + ".PRN", .TYD merged into name + ".TYX", a packed .TYX through its first document.
    ReportOutcome disposeOfReleased(const std::string& name);
    // Removes the working copy and the entry copy of the last report, once a pass is over.
    void removeWorkingCopy() const;
    // Why the last entry was deferred: what passes with time (a silent printer system, a full disk).
    const std::string& deferredBecause() const { return m_deferredBecause; }

private:
    ReportOutcome dispose(const std::string& name);
    // Takes the queue entry name into the entry copy and hands that to process; an entry that cannot be
    // taken is left alone (gone), held (a link, not regular, too large) or deferred (no room for it).
    ReportOutcome withEntry(const std::string& name,
                            const std::function<ReportOutcome(const std::string& copy)>& process);
    // Each step reads the entry name from its copy, never from the queue again.
    ReportOutcome processListing(const std::string& name, const std::string& type, const std::string& copy);
    ReportOutcome processDataFile(const std::string& name, const std::string& copy);
    ReportOutcome processPackedReport(const std::string& name, const std::string& copy);
    // Processes the report name (bare) from its copy: conversion table, OPEN_VIEW, includes, header
    // values, then forwarding or printing.
    ReportOutcome processReport(const std::string& name, const std::string& copy);
    // Takes a report the console made in the queue from an entry, and processes it.
    ReportOutcome processMadeReport(const std::string& name);
    ReportOutcome handToViewer(const std::string& name);
    ReportOutcome print(const std::string& name, ReportDocument& document, const ReadPolicy& policy);
    // What a report may read now: the queue folder may have changed since the last report.
    ReadPolicy readPolicy() const;
    // Renames the report to its held TYX name (the name without its four-character extension + ".TY",
    // so a report made from a listing is released again as a report) and tells why.
    ReportOutcome hold(const std::string& name, const HoldReason& reason, const std::string& detail = {});
    // Renames the entry name to held and tells why.
    ReportOutcome holdAs(const std::string& name, const std::string& heldName, const HoldReason& reason,
                         const std::string& detail = {});
    // Defers the entry when writing into folder failed for want of room, which time may cure: true then.
    bool deferredForRoom(const std::string& folder);
    ReportOutcome deferForPrinterSystem();
    // Why a report is held that names a file it may not read.
    static HoldReason refusalReason(ReadRefusal refusal);
    // The printer a report goes to: the installed printer its PRINTER names (or, without PRINTER, the
    // *_PRINTER setting of the type it was made from), which then stays the current printer, else the
    // current printer. Nothing when a printer is named that is not installed: printing on another one
    // would put the report where nobody looks for it, or when the printer system does not answer
    // (silent is then set).
    std::optional<std::string> printerFor(const std::string& requested, bool& silent);
    std::string workingCopyPath() const;
    std::string entryCopyPath() const;
    // The type a report was made from: X.TYD.TYX from a data file, X.TXT.TYX, X.LST.TYX and X.PRN.PRN
    // from listings; any other report is TYX.
    static std::string sourceTypeOf(const std::string& name);
    void showStatus(const std::string& text) const;

    QueueDirectory& m_queue;
    ConsoleServices& m_services;
    ProblemReporter m_problems;
    ViewerProcesses m_viewers; // those started for OPEN_VIEW reports
    ExecutedList m_executed;
    IncludeDelimiters m_delimiters; // those of the report processed last: its successor's includes use them
    std::string m_currentPrinter;
    std::string m_unpackedDirectory; // the pictures of the packed report being processed, if any
    CompanionsOf m_companionsOf;
    // The files of the queue folder the entry being processed may read, when it came from the network.
    std::optional<std::vector<std::string>> m_companions;
    std::function<void(const std::string&)> m_status;
    ForwardHook m_forward;
    std::function<void(const Disposal&)> m_disposalListener;
    Disposal m_disposal; // of the entry being disposed of
    std::string m_deferredBecause;
};

} // namespace tyx
