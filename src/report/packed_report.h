#pragma once

#include <optional>
#include <string>

namespace tyx {

class UserDialogs;
class Zip;

// The archive comment every packed report carries.
inline constexpr const char* kPackedReportComment = "Tyx Packed File";

// True when the file is at least 10 bytes long and begins with "2", "2" and the bytes 3, 4 and 20: a
// zip archive whose "PK" was overwritten by packing and whose first entry needs version 2.0.
bool IsPackedReport(const std::string& path);

// Writes archive as the packed form of source: a zip archive with source as its only entry (under its
// file name), the comment kPackedReportComment, and "22" in place of its first two bytes. False on any
// failure, with no archive left behind.
bool PackReport(const std::string& source, const std::string& archive, Zip& zip);

// Removes the zip layer of the packed report at path: a copy in tempDirectory/Temp gets its "PK"
// back and its entry is extracted into tempDirectory under the entry's bare file name. Returns the
// extracted file (an AttachmentContainer) or nothing on failure. The packed file itself is not changed.
std::optional<std::string> UnpackQuietly(const std::string& path, const std::string& tempDirectory, Zip& zip);

// UnpackQuietly for the viewer: a failure is told with message 289; the caller then ends the program.
std::optional<std::string> UnpackReport(const std::string& path, const std::string& tempDirectory, Zip& zip,
                                        UserDialogs& dialogs);

} // namespace tyx
