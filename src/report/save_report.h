#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

class Clock;
class UserDialogs;
class Zip;

// What packing a report for saving or sending needs from the viewer.
struct SaveReportRequest {
    // The report as loaded: its lines up to and including "[DATA]" are the preamble and page header.
    std::string documentPath;
    // Gives the work file's records from record 1 on; false after the last one. A record "END_OF_FILE"
    // ends the data as well.
    std::function<bool(std::string& record)> nextDataRecord;
    // The report's command delimiters, within which PIC= and SND= references are looked for.
    std::string openDelimiter = "{";
    std::string closeDelimiter = "}";
    // Where relative picture and sound paths are found (the viewer's last directory).
    std::string referenceDirectory;
    // Where work files are made.
    std::string tempDirectory;
    // Where the "$" members of the unpacked report lie ("" when the report was not unpacked).
    std::string unpackedDirectory;
    // The file to write; it is replaced.
    std::string target;
};

// Writes the packed report for the request: an AttachmentContainer of the report (lines trimmed,
// empty ones left out, PIC= and SND= references rewritten to member names) and every readable file it
// refers to, zipped by PackReport. Whoever receives the pack can read those files, so when there are
// any the user is first asked (Msg::BesidesReportItselfPackedFile, their real paths, at most 20 and then how
// many more, Msg::PackTheseFiles); on No nothing is written, the target is not touched, and the result is
// empty without a further message. A target whose name does not end in ".TYX" (any case) gets ".Tyx"
// appended. Returns the name finally written. When the target cannot be created or packing fails,
// Msg::PackedReportFileCannotBe with the target and the system's reason is shown (title Msg::Error), nothing
// is left at the target, and the result is empty.
std::optional<std::string> SaveReport(const SaveReportRequest& request, const Clock& clock, Zip& zip,
                                      UserDialogs& dialogs);

// The picture and sound references of the report file at request.documentPath that a plain copy of it
// at request.target would no longer find: relative ones (and "$" members) found now beside the report
// or among the unpacked members, with no file of that name in the copy's folder. Absolute ones travel.
std::vector<std::string> ReferencesLeftBehind(const SaveReportRequest& request);

} // namespace tyx
