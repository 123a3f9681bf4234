// The open procedure of ReportDocument: from a file name to a report whose page 1 can be drawn.

#include "common/files.h"
#include "language/report_problem.h"
#include "report/buffered_line_reader.h"
#include "report/layout_collector.h"
#include "report/report_document.h"
#include "report/work_file_name.h"

#include <filesystem>
#include <optional>

namespace tyx {

namespace {

// A report shorter than this cannot hold the two markers.
constexpr long long kMinimumReportBytes = 10;
constexpr long long kProgressEveryLines = 1 << 16;

// The size of a regular file that can be opened for reading, or nothing.
std::optional<long long> ReadableFileSize(const std::string& path) {
    const UniqueFd fd = OpenRegularFile(path);
    return fd ? FileSize(fd.get()) : std::nullopt;
}

void RemoveFile(const std::string& path) {
    // Errors are ignored: a file that cannot be removed does not change the outcome of a load.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Reads the copy at path once more, after its conversion, into collector.
void CollectLayout(const std::string& path, LayoutCollector& collector, const ProgressCallback& progress) {
    BufferedLineReader reader(path);
    std::string_view line;
    long long lines = 0;
    while (reader.next(line)) {
        collector.line(line, reader.lineOffset());
        if (progress && ++lines % kProgressEveryLines == 0)
            progress(reader.offset(), reader.fileSize());
    }
}

LoadResult Failure(LoadFailure failure) {
    return {failure};
}

std::optional<LoadFailure> MissingMarker(const ReportLayout& layout) {
    if (!layout.hasHeaderMarker && !layout.hasDataMarker)
        return LoadFailure::NoMarkers;
    if (!layout.hasHeaderMarker)
        return LoadFailure::NoHeader;
    if (!layout.hasDataMarker)
        return LoadFailure::NoData;
    return std::nullopt;
}

} // namespace

LoadResult ReportDocument::load(const LoadRequest& request, IncludeDelimiters& includeDelimiters,
                                ProblemReporter& problems, const LoadHooks& hooks) {
    clear();
    problems.setEnabled(true);

    std::string path = request.path;
    // A name without any dot gets ".tyx" appended, so "sales" becomes "sales.tyx"; a name with a
    // dot anywhere, even in a folder name, is kept as it is.
    if (path.find('.') == std::string::npos)
        path += ".tyx";
    // An empty request becomes exactly ".tyx", which counts as no name at all.
    if (path == ".tyx")
        return Failure(LoadFailure::NothingNamed);
    const std::string ownFile = path;
    if (hooks.prepareInput) {
        PreparedInput prepared = hooks.prepareInput(path);
        // A failing hook's result is returned unchanged; on success its path replaces the name,
        // and its folder lives on in m_unpacked.
        if (!prepared.result.loaded())
            return prepared.result;
        path = std::move(prepared.path);
        m_unpacked = std::move(prepared.unpacked);
    }
    // Only a known size below 10 bytes fails here; a size that cannot be read passes this check.
    if (const auto size = ReadableFileSize(path); size && *size < kMinimumReportBytes)
        return Failure(LoadFailure::TooShort);

    // One reading expands the includes and, unless a conversion rewrites the copy first, collects the
    // whole layout on the way.
    const std::string copy = CreateExpandedCopyName(m_tempDirectory, m_clock);
    if (copy.empty())
        return Failure(LoadFailure::Unreadable);
    const std::string preambleCopy = copy + "$";
    // While expansion reads the source, this first collector writes the preamble beside the copy
    // as copy plus "$", which ReadReportHeader reads later.
    std::optional<LayoutCollector> collector(std::in_place, preambleCopy, true);
    const ExpansionResult expansion =
        ExpandIncludes(path, copy, includeDelimiters, *collector, hooks.progress);
    const bool written = collector->finish() && expansion.written;
    // A source of one line or none fails in the same way as an unreadable one, and both partial
    // copies are removed.
    if (!expansion.sourceRead || expansion.sourceLines <= 1 || !written) {
        RemoveFile(copy);
        RemoveFile(preambleCopy);
        return Failure(LoadFailure::Unreadable);
    }
    if (const auto missing = MissingMarker(collector->layout()))
        return Failure(*missing);

    // converted is read before the collector is replaced, because emplace discards the old layout.
    const bool converted = collector->layout().conversionTable.has_value();
    // A conversion rewrites the copy, so the layout collected during expansion no longer matches
    // it; a fresh collector reads the converted copy again and rewrites the preamble copy.
    if (const auto table = collector->layout().conversionTable) {
        if (hooks.applyConversion)
            hooks.applyConversion(copy, *table);
        collector.emplace(preambleCopy, false);
        CollectLayout(copy, *collector, hooks.progress);
        if (!collector->finish())
            return Failure(LoadFailure::Unreadable);
    }
    ReportLayout& layout = collector->layout();

    m_header = ReadReportHeader(preambleCopy, problems);
    includeDelimiters = {m_header.openDelimiter, m_header.closeDelimiter};
    // DELETE_AFTER removes the prepared input before the long-line check, so that input is gone
    // even if the load then fails; a file picked in the Open dialog is kept.
    if (m_header.deleteAfter && !request.openedFromDialog)
        RemoveFile(path);
    if (layout.hasLongLine)
        return Failure(LoadFailure::LongLine);

    m_headerLines = std::move(layout.headerLines);
    m_variables = std::move(layout.variables);
    m_textEncoding = layout.encoding;
    if (!m_workFile.open(copy, std::move(layout.records)))
        return Failure(LoadFailure::Unreadable);
    m_documentPath = copy;
    m_deletePath = path;
    // The user's file is exposed for editing only when no hook replaced it, no include line was
    // expanded and no conversion ran.
    if (path == ownFile && expansion.includeLines == 0 && !converted)
        m_ownFilePath = path;
    // Setting page 1's entry to record 1, the blank [DATA] record, locates page 1 so that its walk
    // starts at record 2.
    m_pageIndex.set(1, 1);
    m_loaded = true;
    return {};
}

} // namespace tyx
