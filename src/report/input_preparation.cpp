/*
 * Turns a named file into the path of a report the loader can read. A listing or data file is
 * first converted or merged into a fresh work file in the temporary folder. That file, or the
 * named one, is then unpacked when it is a packed report or an attachment container, and the
 * unpacked folder travels in the PreparedInput. ReportInputHooks hands this step and the
 * conversion-table rewrite to the loader.
 */
#include "report/input_preparation.h"

#include "common/files.h"
#include "common/text.h"
#include "report/attachment_container.h"
#include "report/conversion_table.h"
#include "report/file_checks.h"
#include "report/listing_conversion.h"
#include "report/packed_report.h"
#include "report/template_merge.h"
#include "report/unpacked_report.h"
#include "report/work_file_name.h"

namespace tyx {

namespace {

// No failure is set, so the result counts as loaded; only unpacked input carries a folder.
PreparedInput Prepared(std::string path, std::shared_ptr<WorkFolder> unpacked = nullptr) {
    return {std::move(path), {}, std::move(unpacked)};
}

PreparedInput NotPrepared(LoadFailure failure) {
    return {"", {failure}, nullptr};
}

// The report of a packed report or attachment container, unpacked into a folder of its own.
PreparedInput Unpack(const std::string& path, const InputPreparation& preparation) {
    UnpackedReport unpacked = UnpackIntoOwnFolder(path, preparation.tempDirectory, preparation.zip);
    switch (unpacked.outcome) {
    case UnpackOutcome::Unpacked:
        return Prepared(std::move(unpacked.report), std::move(unpacked.folder));
    case UnpackOutcome::TooLarge:
        return NotPrepared(LoadFailure::PackedTooLarge);
    case UnpackOutcome::Damaged:
        return NotPrepared(LoadFailure::PackedDamaged);
    // An empty archive holds no report to read, so it falls through to Unreadable below.
    case UnpackOutcome::Empty:
        break;
    }
    return NotPrepared(LoadFailure::Unreadable);
}

} // namespace

// Each type matches its full extension or that extension's first three characters, so "a.tx" and
// "a.txt" both give "TXT".
std::string ListingTypeOf(const std::string& path) {
    for (const char* type : {"TXT", "LST", "PRN"}) {
        const std::string full = std::string(".") + type;
        if (EndsWithNoCase(path, full) || EndsWithNoCase(path, std::string_view(full).substr(0, 3)))
            return type;
    }
    return {};
}

bool IsDataFileName(const std::string& path) {
    return EndsWithNoCase(path, ".TYD") || EndsWithNoCase(path, ".TD");
}

PreparedInput PrepareReportInput(const std::string& path, const InputPreparation& preparation) {
    const std::string listingType = ListingTypeOf(path);
    const bool dataFile = IsDataFileName(path);
    std::string report = path;
    // Any other name goes on unchanged to the packed check below.
    if (dataFile || !listingType.empty()) {
        if (!FileReadable(path))
            return NotPrepared(dataFile ? LoadFailure::DataFileUnreadable : LoadFailure::ListingUnreadable);
        // A work file name is made only once the source is known to be readable; an empty name
        // means none could be made.
        report = CreateWorkFileName(preparation.tempDirectory, preparation.clock, ".$$$");
        if (report.empty())
            return NotPrepared(LoadFailure::Unreadable);
        const bool made =
            dataFile ? MergeTemplate(path, report).merged()
                     : ConvertListing(path, report, ListingSettingsFor(preparation.settings, listingType),
                                      preparation.dialogs);
        if (!made)
            return NotPrepared(LoadFailure::Unreadable);
    }

    // This test runs on the converted or merged result as well as on a plain input.
    if (IsPackedReport(report) || IsAttachmentContainer(report))
        return Unpack(report, preparation);
    return Prepared(report);
}

LoadHooks ReportInputHooks(const InputPreparation& preparation, ProblemReporter& problems) {
    LoadHooks hooks;
    // Both lambdas keep references, so preparation and problems must outlive the returned hooks.
    hooks.prepareInput = [&preparation](const std::string& path) {
        return PrepareReportInput(path, preparation);
    };
    hooks.applyConversion = [&problems](const std::string& path, const std::string& tableName) {
        ApplyConversion(path, ConversionTablePath(tableName), problems);
    };
    return hooks;
}

} // namespace tyx
