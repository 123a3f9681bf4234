#include "report/include_expansion.h"

#include "common/files.h"
#include "common/language.h"
#include "common/line_writer.h"
#include "common/text.h"
#include "report/buffered_line_reader.h"
#include "report/line_view.h"

namespace tyx {

namespace {

constexpr long long kProgressEveryLines = 1 << 16;

// Writes lines to the copy and tells the sink where each begins.
class CopyWriter {
public:
    CopyWriter(const std::string& path, LineSink& sink) : m_writer(path), m_sink(sink) {}

    // False, writing nothing, once the copy would grow past kMaxReportFileBytes.
    bool write(std::string_view line) {
        if (m_offset + line.size() + 2 > static_cast<std::uint64_t>(kMaxReportFileBytes))
            return false;
        m_writer.write(line);
        m_sink.line(line, m_offset);
        m_offset += line.size() + 2;
        return true;
    }
    bool close() { return m_writer.close(); }

private:
    LineWriter m_writer;
    LineSink& m_sink;
    std::uint64_t m_offset = 0;
};

// prefix: the open delimiter and "COPY=". Most lines differ in their first character; only the rest
// pay for the full comparison.
bool IsIncludeLine(std::string_view trimmed, const std::string& prefix) {
    return trimmed.size() >= prefix.size() && UpperAscii(trimmed[0]) == UpperAscii(prefix[0]) &&
           StartsWithNoCase(trimmed, prefix);
}

// Opens the file an include line names. A relative name is looked for beside the report first, as
// pictures and templates are, so a report and its parts can travel together; only when it is not there
// is it taken as written. A file beside the report that policy refuses is the one meant: it is not
// replaced by another of the same name.
ReadPolicy::Opened OpenIncludedFile(const std::string& name, const std::string& reportFolder,
                                    const ReadPolicy& policy, FirstRefusal& refused) {
    if (!name.empty() && name.front() != '/' && !reportFolder.empty()) {
        const std::string beside = JoinPath(reportFolder, name);
        ReadPolicy::Opened opened = policy.open(beside);
        refused.note(beside, opened.refusal);
        if (opened.refusal != ReadRefusal::Missing)
            return opened;
    }
    ReadPolicy::Opened opened = policy.open(name);
    refused.note(name, opened.refusal);
    return opened;
}

// Writes the lines of the included file; false when the copy has grown too large.
bool WriteIncludedFile(const std::string& name, const std::string& reportFolder,
                       const IncludeDelimiters& delimiters, Msg missingFileMessage, const ReadPolicy& policy,
                       CopyWriter& writer, ExpansionResult& result) {
    BufferedLineReader included(OpenIncludedFile(name, reportFolder, policy, result.refused).fd);
    if (!included.isOpen())
        return writer.write(delimiters.open + "100" + delimiters.close + Message(missingFileMessage) +
                            delimiters.open + "\\N" + delimiters.close);
    std::string_view line;
    while (included.next(line))
        if (!writer.write(line))
            return false;
    return true;
}

} // namespace

std::string IncludedFileName(std::string_view trimmedLine) {
    std::string name = NthField(trimmedLine, 2, "=");
    if (!name.empty())
        name.pop_back();
    return name;
}

ExpansionResult ExpandIncludes(const std::string& source, const std::string& copy,
                               const IncludeDelimiters& delimiters, LineSink& sink,
                               const ProgressCallback& progress, Msg missingFileMessage,
                               const ReadPolicy& policy, const std::string& sourceFolder) {
    ExpansionResult result;
    BufferedLineReader reader(source);
    if (!reader.isOpen())
        return result;
    result.sourceRead = true;
    CopyWriter writer(copy, sink);
    const std::string reportFolder = sourceFolder.empty() ? AbsoluteParentDirectory(source) : sourceFolder;
    const std::string prefix = delimiters.open + "COPY=";
    std::string_view line;
    while (reader.next(line)) {
        ++result.sourceLines;
        const std::string_view trimmed = TrimmedView(line);
        const bool include = IsIncludeLine(trimmed, prefix);
        result.includeLines += include ? 1 : 0;
        const bool whole = include ? WriteIncludedFile(IncludedFileName(trimmed), reportFolder, delimiters,
                                                       missingFileMessage, policy, writer, result)
                                   : writer.write(line);
        if (!whole) {
            result.tooLarge = true;
            writer.close();
            return result;
        }
        if (progress && result.sourceLines % kProgressEveryLines == 0)
            progress(reader.offset(), reader.fileSize());
    }
    if (progress)
        progress(reader.fileSize(), reader.fileSize());
    result.written = writer.close();
    return result;
}

} // namespace tyx
