/*
 * Moves finished arrivals, renamed queue files and reports kept as not sent into the queue folder
 * under names that never replace an existing entry. MoveIntoQueue and KeepNotSent both go through
 * MoveUnderFreeName, which lists the folder, picks a name with FreeArrivalName and renames without
 * replacing. When another file takes that name between the listing and the rename, it lists the
 * folder again and retries. ReleaseNotSent strips ".NOT_SENT" from each kept report and moves it
 * back through MoveIntoQueue. RemoveStaleParts deletes old ".part" files by write time, and
 * IsReservedQueueName screens the names an arrival may not take.
 */
#include "queue/queue_arrival.h"

#include "common/files.h"
#include "common/language.h"
#include "common/replace_file.h"
#include "common/text.h"
#include "queue/job_log.h"
#include "queue/queue_lock.h"
#include "queue/queue_naming.h"
#include "queue/report_processor.h"
#include "queue/tcp_sender.h"
#include "queue/work_marker.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace tyx {

namespace {

// A name taken between the choice of a free name and the rename is passed over this often at most.
constexpr int kRenameAttempts = 100;
constexpr std::string_view kPartSuffix = ".part";

// The names of folder but moving: a file renamed inside the queue does not block its own new name.
std::vector<std::string> NamesIn(const std::string& folder, const std::filesystem::path& moving) {
    // A listing error ends the loop and returns the names read so far, possibly none; an empty
    // moving path, as NotSentReports passes, excludes nothing.
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path() != moving)
            names.push_back(entry->path().filename().string());
    return names;
}

// Renames from to a free name made from name in folder, with suffix appended; names of the folder that
// end in suffix count without it, so that "a.TYX.NOT_SENT" takes the name "a.TYX" as an arrival would.
std::optional<std::string> MoveUnderFreeName(const std::string& from, const std::string& folder,
                                             const std::string& name, std::string_view suffix,
                                             const std::function<void(const std::string&)>& renamed) {
    // Each attempt lists the folder again, so a name that appeared after the previous listing
    // counts; after kRenameAttempts clashes in a row the move gives up and the file stays at from.
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        std::vector<std::string> present = NamesIn(folder, from);
        // Stripping suffix lets kept files block names in the candidate's own terms: with
        // "a.TYX.NOT_SENT" present, keeping another "a.TYX" sees "a.TYX" as taken and stores
        // "a(2).TYX.NOT_SENT".
        if (!suffix.empty())
            for (std::string& entry : present)
                if (entry.ends_with(suffix))
                    entry.resize(entry.size() - suffix.size());
        const std::string free = FreeArrivalName(present, name);
        const std::string path = JoinPath(folder, free + std::string(suffix));
        // A failure with EEXIST means a file took the chosen name meanwhile, so the loop tries
        // again; any other errno ends the move at once.
        if (RenameWithoutReplacing(from, path)) {
            // The callback hears only of a numbered name, and only when one was given.
            if (free != name && renamed)
                renamed(Message(Msg::FileOfNameAlreadyIn) + " " + name + " -> " + free);
            return path;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Both the fixed names and the suffixes are compared without regard to case, so any casing of a
// reserved name is refused.
bool IsReservedQueueName(std::string_view name) {
    for (const char* own : {JobLog::kFileName, JobLog::kPreviousFileName, kQueueLockName, kWorkingCopyName,
                            kWorkMarkerName, "dir.tmp", "XTOD", "$$$.$$$"})
        if (EqualsNoCase(name, own))
            return true;
    for (const std::string_view suffix : {kPartSuffix, kForwardCopySuffix, std::string_view(".$$$")})
        if (EndsWithNoCase(name, suffix))
            return true;
    return false;
}

std::optional<std::string> MoveIntoQueue(const std::string& partPath, const std::string& target,
                                         const std::function<void(const std::string&)>& renamed) {
    const std::filesystem::path targetPath(target);
    // Only the target's file name is screened; its folder is taken as given.
    if (IsReservedQueueName(targetPath.filename().string()))
        return std::nullopt;
    return MoveUnderFreeName(partPath, targetPath.parent_path().string(), targetPath.filename().string(), {},
                             renamed);
}

std::optional<std::string> KeepNotSent(const std::string& path) {
    const std::filesystem::path source(path);
    return MoveUnderFreeName(path, source.parent_path().string(), source.filename().string(), kNotSentSuffix,
                             {});
}

std::vector<std::string> NotSentReports(const std::string& queueFolder) {
    std::vector<std::string> kept;
    // The suffix match is case sensitive here, and a file named nothing but ".NOT_SENT" is not
    // listed.
    for (const std::string& name : NamesIn(queueFolder, {}))
        if (name.ends_with(kNotSentSuffix) && name.size() > kNotSentSuffix.size())
            kept.push_back(name);
    return kept;
}

std::vector<std::string> ReleaseNotSent(const std::string& queueFolder) {
    std::vector<std::string> released;
    for (const std::string& name : NotSentReports(queueFolder)) {
        // "inv.TYX.NOT_SENT" targets "inv.TYX"; if that already waits, MoveIntoQueue picks
        // "inv(2).TYX". A report whose move fails, or whose stripped name is reserved, stays kept
        // and is left out of the result.
        const std::string report = name.substr(0, name.size() - kNotSentSuffix.size());
        if (const auto taken = MoveIntoQueue(JoinPath(queueFolder, name), JoinPath(queueFolder, report)))
            released.push_back(std::filesystem::path(*taken).filename().string());
    }
    return released;
}

void RemoveStaleParts(const std::string& queueFolder, std::chrono::seconds maxAge) {
    // A part last written before now minus maxAge is stale: with maxAge 3600 s, one written two
    // hours ago goes and one written ten minutes ago stays.
    const auto oldest = std::filesystem::file_time_type::clock::now() - maxAge;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(queueFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->path().filename().string().ends_with(kPartSuffix))
            continue;
        // An entry whose type or time cannot be read, such as one removed meanwhile, is skipped;
        // only regular files are removed, and a failed removal is ignored.
        std::error_code unreadable;
        const bool regular = entry->is_regular_file(unreadable);
        const auto written = entry->last_write_time(unreadable);
        if (!unreadable && regular && written < oldest)
            std::filesystem::remove(entry->path(), unreadable);
    }
}

} // namespace tyx
