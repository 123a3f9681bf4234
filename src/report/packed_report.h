#pragma once

#include "common/safe_file.h"

#include <string>

namespace tyx {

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

// How removing the zip layer of a packed report ended.
enum class UnpackOutcome {
    Unpacked,
    Damaged,  // not a readable zip archive, or its entry could not be written
    TooLarge, // the packed report or a file in it is larger than the room allowed for it
    Empty,    // unpacked, but the container in it holds no whole member
};

struct UnpackedContainer {
    UnpackOutcome outcome = UnpackOutcome::Damaged;
    std::string path; // the extracted AttachmentContainer, when unpacked
};

// Removes the zip layer of the packed report at path into folder, a folder made for this one report: a
// private copy there gets its "PK" back (and is removed again before this returns), and its entry is
// extracted beside it under the entry's bare file name. Neither the copy nor the entry may take more
// than RoomIn(folder, maxBytes). The packed file itself is not changed.
UnpackedContainer UnpackQuietly(const std::string& path, const std::string& folder, Zip& zip,
                                long long maxBytes = kMaxReportFileBytes);

} // namespace tyx
