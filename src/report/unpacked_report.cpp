/*
 * Unpacks a packed report or attachment container into a fresh WorkFolder: a zip layer is opened
 * first when there is one, then the container's members are extracted and the first is renamed to
 * end in .tyx. The folder goes into the result's shared pointer only when unpacking succeeds.
 */
#include "report/unpacked_report.h"

#include "report/attachment_container.h"
#include "report/work_folder.h"

#include <filesystem>

namespace tyx {

UnpackedReport UnpackIntoOwnFolder(const std::string& path, const std::string& tempDirectory, Zip& zip) {
    auto folder = std::make_shared<WorkFolder>(tempDirectory, "report-");
    // Returns a default result, whose outcome is Damaged.
    if (folder->path().empty())
        return {};
    std::string container = path;
    if (IsPackedReport(path)) {
        const UnpackedContainer unpacked = UnpackQuietly(path, folder->path(), zip);
        // A result without the folder drops its last holder here, so the folder and whatever was
        // unpacked into it are removed.
        if (unpacked.outcome != UnpackOutcome::Unpacked)
            return {unpacked.outcome, {}, nullptr};
        // A zip layer around anything but a container holds the report itself.
        if (!IsAttachmentContainer(unpacked.path))
            return {UnpackOutcome::Unpacked, unpacked.path, std::move(folder)};
        container = unpacked.path;
    }
    const ExtractedMembers members = ExtractContainer(container, folder->path());
    if (members.tooLarge)
        return {UnpackOutcome::TooLarge, {}, nullptr};
    if (members.paths.empty())
        return {UnpackOutcome::Empty, {}, nullptr};
    const std::string report = members.paths.front() + ".tyx";
    std::error_code error;
    std::filesystem::rename(members.paths.front(), report, error);
    if (error)
        return {UnpackOutcome::Empty, {}, nullptr};
    return {UnpackOutcome::Unpacked, report, std::move(folder)};
}

} // namespace tyx
