#include "report/input_preparation.h"

#include "common/files.h"
#include "common/text.h"
#include "report/attachment_container.h"
#include "report/conversion_table.h"
#include "report/file_checks.h"
#include "report/listing_conversion.h"
#include "report/packed_report.h"
#include "report/template_merge.h"
#include "report/work_file_name.h"

#include <filesystem>

namespace tyx {

namespace {

PreparedInput Prepared(std::string path) {
    return {std::move(path), {}};
}

PreparedInput NotPrepared(LoadStatus status, int message = 0) {
    return {"", {status, message}};
}

// The report of an unpacked attachment container: its first member, renamed with ".tyx" appended.
std::optional<std::string> ExtractReport(const std::string& container, const std::string& tempDirectory) {
    const std::vector<std::string> members = ExtractContainer(container, tempDirectory);
    if (members.empty())
        return std::nullopt;
    const std::string report = members.front() + ".tyx";
    std::error_code error;
    std::filesystem::remove(report, error);
    std::filesystem::rename(members.front(), report, error);
    if (error)
        return std::nullopt;
    return report;
}

} // namespace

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
    if (dataFile || !listingType.empty()) {
        if (!FileReadable(path))
            return NotPrepared(LoadStatus::NoDocument, dataFile ? 134 : 135);
        report = CreateWorkFileName(preparation.tempDirectory, preparation.clock, ".$$$");
        if (report.empty())
            return NotPrepared(LoadStatus::EmptyDocument);
        const bool made =
            dataFile ? MergeTemplate(path, report).merged()
                     : ConvertListing(path, report, ListingSettingsFor(preparation.settings, listingType),
                                      preparation.dialogs);
        if (!made)
            return NotPrepared(LoadStatus::EmptyDocument);
    }

    if (IsPackedReport(report)) {
        const auto unpacked =
            UnpackReport(report, preparation.tempDirectory, preparation.zip, preparation.dialogs);
        if (!unpacked)
            return NotPrepared(LoadStatus::Fatal);
        report = *unpacked;
    }
    if (IsAttachmentContainer(report)) {
        const auto extracted = ExtractReport(report, preparation.tempDirectory);
        if (!extracted)
            return NotPrepared(LoadStatus::EmptyDocument);
        report = *extracted;
    }
    return Prepared(report);
}

LoadHooks ReportInputHooks(const InputPreparation& preparation, ProblemReporter& problems) {
    LoadHooks hooks;
    hooks.prepareInput = [&preparation](const std::string& path) {
        return PrepareReportInput(path, preparation);
    };
    hooks.applyConversion = [&problems](const std::string& path, const std::string& tableName) {
        ApplyConversion(path, ConversionTablePath(tableName), problems);
    };
    return hooks;
}

} // namespace tyx
