#pragma once

#include "report/packed_report.h"

#include <memory>
#include <string>

namespace tyx {

class WorkFolder;
class Zip;

// A packed report or attachment container unpacked into a folder made for it alone inside the
// temporary folder, so that no name inside it can meet a work file of the program or of another
// report. The folder, with the report and its pictures, goes when the last holder lets it go.
struct UnpackedReport {
    UnpackOutcome outcome = UnpackOutcome::Damaged;
    std::string report; // the first member, under its name with ".tyx" appended, when unpacked
    std::shared_ptr<WorkFolder> folder;
};

// Unpacks the packed report or attachment container at path (both layers, or the container's only).
// Empty when the container holds no whole member; nothing is kept unless it is Unpacked.
UnpackedReport UnpackIntoOwnFolder(const std::string& path, const std::string& tempDirectory, Zip& zip);

} // namespace tyx
