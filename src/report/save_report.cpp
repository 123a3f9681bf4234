#include "report/save_report.h"

#include "common/clock.h"
#include "common/file_name.h"
#include "common/files.h"
#include "common/language.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "report/attachment_container.h"
#include "report/attachment_filter.h"
#include "report/file_checks.h"
#include "report/packed_report.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace tyx {

namespace {

// Viewers share the temporary directory: a name made from the clock is taken only when no file has
// it yet, else a counter is added.
constexpr int kMaxNameTries = 100;

std::string WorkFileStem(const Clock& clock) {
    const LocalTime time = clock.now();
    return "TYXTMP" + ToText(time.hour) + ToText(time.minute) + ToText(time.second);
}

// Writes the report's lines through the filter into a new work file; returns its path.
std::optional<std::string> WriteFilteredReport(const SaveReportRequest& request, const Clock& clock,
                                               AttachmentFilter& filter) {
    LineReader document(request.documentPath);
    if (!document.isOpen())
        return std::nullopt;
    const std::string stem = JoinPath(request.tempDirectory, WorkFileStem(clock));
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        const std::string path = attempt == 0 ? stem : stem + "_" + ToText(attempt);
        LineWriter out(path, true);
        if (!out.isOpen())
            continue;
        const auto pass = [&](const std::string& line) {
            if (const auto filtered = filter.filter(line))
                out.write(*filtered);
        };
        std::string line;
        while (document.next(line)) {
            const std::string trimmed = Trim(line);
            pass(trimmed);
            if (ToUpper(trimmed) == "[DATA]")
                break;
        }
        while (request.nextDataRecord && request.nextDataRecord(line)) {
            const std::string trimmed = Trim(line);
            if (trimmed == "END_OF_FILE")
                break;
            pass(trimmed);
        }
        if (out.close())
            return path;
        std::remove(path.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

// The file a reference names. "$" references are members of the container the report came from and
// lie in the folder it was unpacked into; only a bare file name is taken from there. Other references are
// paths of this machine; one that does not exist as written is looked for without regard to case.
std::optional<std::string> AttachmentSource(const std::string& reference, const SaveReportRequest& request) {
    if (reference.front() == '$') {
        if (BareFileName(reference) != reference || request.unpackedDirectory.empty())
            return std::nullopt;
        return JoinPath(request.unpackedDirectory, reference);
    }
    const fs::path path = fs::path(reference).is_absolute()
                              ? fs::path(reference)
                              : fs::path(request.referenceDirectory) / reference;
    if (FileExists(path.string()))
        return path.string();
    return FindFileIgnoringCase(path.parent_path().string(), path.filename().string());
}

// Writes the container at the target and zips it in place.
bool PackInto(const SaveReportRequest& request, const Clock& clock, Zip& zip) {
    AttachmentFilter filter(request.openDelimiter, request.closeDelimiter);
    const auto report = WriteFilteredReport(request, clock, filter);
    if (!report)
        return false;
    const bool reportAppended = AppendToContainer(*report, request.target, "") == AppendResult::Appended;
    std::remove(report->c_str());
    if (!reportAppended)
        return false;
    for (const std::string& reference : filter.attachments())
        if (const auto source = AttachmentSource(reference, request))
            AppendToContainer(*source, request.target, reference);
    const std::string zipped = request.target + ".zip";
    if (PackReport(request.target, zipped, zip) && std::rename(zipped.c_str(), request.target.c_str()) == 0)
        return true;
    std::remove(zipped.c_str());
    return false;
}

void TellSaveFailed(UserDialogs& dialogs) {
    dialogs.showMessage(MessageIcon::Error, "Error", Message(290) + " " + Message(47));
}

} // namespace

std::optional<std::string> SaveReport(const SaveReportRequest& request, const Clock& clock, Zip& zip,
                                      UserDialogs& dialogs) {
    if (!FileWritable(request.target)) {
        TellSaveFailed(dialogs);
        return std::nullopt;
    }
    const bool renamed = !ToUpper(request.target).ends_with(".TYX");
    const std::string finalName = renamed ? request.target + ".Tyx" : request.target;
    if (!PackInto(request, clock, zip) ||
        (renamed && std::rename(request.target.c_str(), finalName.c_str()) != 0)) {
        std::remove(request.target.c_str());
        TellSaveFailed(dialogs);
        return std::nullopt;
    }
    return finalName;
}

} // namespace tyx
