#pragma once

#include "common/message_id.h"
#include "common/read_policy.h"
#include "report/load_result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tyx {

// The delimiters include lines are written with: those of the report loaded before (OPEN and CLOSE of
// a report are read only after its includes are expanded). The caller keeps one across loads.
struct IncludeDelimiters {
    std::string open = "{";
    std::string close = "}";
};

// Receives each line of a report copy as it is written, with the byte offset where it begins.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void line(std::string_view text, std::uint64_t offset) = 0;
};

// A sink for a caller that wants only the copy.
class DiscardedLines : public LineSink {
public:
    void line(std::string_view, std::uint64_t) override {}
};

struct ExpansionResult {
    bool sourceRead = false; // the source could be opened
    bool written = false;    // the whole copy reached the disk
    bool tooLarge = false;   // the copy grew past kMaxReportFileBytes and was cut there
    long long sourceLines = 0;
    long long includeLines = 0; // lines replaced by the lines of the file they name
    FirstRefusal refused;       // the first included file the read policy refused
};

// Copies the report source to copy, each line ended by CR LF, with every include line (trimmed, it
// begins with the open delimiter and "COPY=") replaced by the lines of the file it names; a relative
// name is looked for in sourceFolder (empty: the folder of source) first, then as written. Lines of an
// included file are taken as they are. A file that cannot be read gives one line instead: open "100" close,
// missingFileMessage (147 in the viewer, 98 in the print server), open "\N" close; so does a file that policy
// refuses, which the result also names. Every line written also goes to sink; progress, when set, hears how
// many bytes of the source have been read.
ExpansionResult ExpandIncludes(const std::string& source, const std::string& copy,
                               const IncludeDelimiters& delimiters, LineSink& sink,
                               const ProgressCallback& progress,
                               Msg missingFileMessage = Msg::IncludedFileUnreadableInViewer,
                               const ReadPolicy& policy = ReadPolicy(), const std::string& sourceFolder = {});

// The file an include line names: the text between its first and second "=", without the last
// character (the close delimiter).
std::string IncludedFileName(std::string_view trimmedLine);

} // namespace tyx
