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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace tyx {

namespace {

// Viewers share the temporary directory: a name made from the clock is taken only when no file has
// it yet, else a counter is added.
constexpr int kMaxNameTries = 100;
// The question before packing lists this many files, then how many more there are.
constexpr std::size_t kMaxListedFiles = 20;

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

// A file that goes into the pack besides the report: where it is read, and the reference that named it.
struct Attachment {
    std::string source;
    std::string reference;
};

// The files the report's references name that can be read, in the order of the references. Each is
// taken by its real path, so the question shows where a link planted under a picture's name leads.
std::vector<Attachment> ReadableAttachments(const AttachmentFilter& filter,
                                            const SaveReportRequest& request) {
    std::vector<Attachment> found;
    for (const std::string& reference : filter.attachments()) {
        const auto source = AttachmentSource(reference, request);
        std::error_code error;
        const fs::path real = source ? fs::canonical(*source, error) : fs::path();
        if (source && !error && FileReadable(real.string()))
            found.push_back({real.string(), reference});
    }
    return found;
}

// True when the user lets the files into the pack: whoever receives a packed report can read them.
// A pack of the report alone needs no question.
bool AttachmentsAgreed(const std::vector<Attachment>& attachments, UserDialogs& dialogs) {
    if (attachments.empty())
        return true;
    std::string text = Message(Msg::BesidesReportItselfPackedFile) + "\n";
    for (std::size_t i = 0; i < attachments.size() && i < kMaxListedFiles; ++i)
        text += "\n" + attachments[i].source;
    if (attachments.size() > kMaxListedFiles)
        text += "\n... " + ToText(static_cast<long long>(attachments.size() - kMaxListedFiles)) + " " +
                Message(Msg::MoreFilesNotListed);
    return dialogs.askYesNo(MessageIcon::Question, Message(Msg::TyxReportViewer),
                            text + "\n\n" + Message(Msg::PackTheseFiles));
}

// Writes the container of the report and its attachments at the target and zips it in place.
bool PackInto(const SaveReportRequest& request, const std::string& report,
              const std::vector<Attachment>& attachments, Zip& zip) {
    if (AppendToContainer(report, request.target, "") != AppendResult::Appended)
        return false;
    for (const Attachment& attachment : attachments)
        AppendToContainer(attachment.source, request.target, attachment.reference);
    const std::string zipped = request.target + ".zip";
    if (PackReport(request.target, zipped, zip) && std::rename(zipped.c_str(), request.target.c_str()) == 0)
        return true;
    std::remove(zipped.c_str());
    return false;
}

// Packs into the target and gives it its final name; nothing is left at the target on failure.
std::optional<std::string> WritePackedReport(const SaveReportRequest& request, const std::string& report,
                                             const std::vector<Attachment>& attachments, Zip& zip) {
    if (!FileWritable(request.target))
        return std::nullopt;
    const bool renamed = !ToUpper(request.target).ends_with(".TYX");
    const std::string finalName = renamed ? request.target + ".Tyx" : request.target;
    if (!PackInto(request, report, attachments, zip) ||
        (renamed && std::rename(request.target.c_str(), finalName.c_str()) != 0)) {
        std::remove(request.target.c_str());
        return std::nullopt;
    }
    return finalName;
}

// error: the errno of the failed step, 0 when the step (a zip library's) gave none.
void TellSaveFailed(UserDialogs& dialogs, const std::string& target, int error) {
    std::string text = Message(Msg::PackedReportFileCannotBe) + "\n" + target;
    if (error != 0)
        text += "\n" + std::string(std::strerror(error));
    dialogs.showMessage(MessageIcon::Error, Message(Msg::Error), text);
}

} // namespace

std::optional<std::string> SaveReport(const SaveReportRequest& request, const Clock& clock, Zip& zip,
                                      UserDialogs& dialogs) {
    AttachmentFilter filter(request.openDelimiter, request.closeDelimiter);
    errno = 0;
    const auto report = WriteFilteredReport(request, clock, filter);
    if (!report) {
        TellSaveFailed(dialogs, request.target, errno);
        return std::nullopt;
    }
    // Asked before the target is touched: a No leaves a file the user chose to replace as it was.
    const std::vector<Attachment> attachments = ReadableAttachments(filter, request);
    std::optional<std::string> saved;
    const bool agreed = AttachmentsAgreed(attachments, dialogs);
    int error = 0;
    if (agreed) {
        errno = 0;
        saved = WritePackedReport(request, *report, attachments, zip);
        error = errno;
    }
    std::remove(report->c_str());
    if (agreed && !saved)
        TellSaveFailed(dialogs, request.target, error);
    return saved;
}

std::vector<std::string> ReferencesLeftBehind(const SaveReportRequest& request) {
    AttachmentFilter filter(request.openDelimiter, request.closeDelimiter);
    LineReader document(request.documentPath);
    std::string line;
    while (document.next(line))
        filter.filter(Trim(line));
    const std::string copyFolder = fs::absolute(request.target).parent_path().string();
    std::vector<std::string> leftBehind;
    for (const std::string& reference : filter.attachments()) {
        if (reference.front() != '$' && fs::path(reference).is_absolute())
            continue;
        const auto source = AttachmentSource(reference, request);
        if (source && FileReadable(*source) && !FileExists(JoinPath(copyFolder, reference)))
            leftBehind.push_back(reference);
    }
    return leftBehind;
}

} // namespace tyx
