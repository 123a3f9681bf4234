/*
 * Exports a report as delimited text: ExportMarkedLines reads it line by line, turns each line
 * that ExportLine accepts into fields, trims them with TrimExportFields and writes them with CRLF
 * endings, and progress may stop it before any line.
 */
#include "report/text_export.h"

#include "common/line_reader.h"
#include "common/text.h"

#include <filesystem>
#include <fstream>

namespace tyx {

// Each open delimiter starts a new command name, and the close delimiter is dropped with its
// command; with {} as delimiters, "{E}Name{T}Age" gives "Name;Age": E adds nothing, and the T of
// the second command adds the ";".
bool ExportLine(std::string_view line, char open, char close, std::string& output) {
    output.clear();
    if (line.size() < 2 || line[0] != open || (line[1] != 'E' && line[1] != 'e'))
        return false;
    bool inCommand = true;
    std::string commandName;
    for (const char c : line) {
        if (c == open) {
            inCommand = true;
            commandName.clear();
        }
        if (!inCommand)
            output += c;
        if (c == close)
            inCommand = false;
        if (c == ';')
            commandName.clear();
        // A ";" inside a command starts a new name, so a part after it that begins with T adds a
        // ";" as well.
        if (inCommand && c != close && c != ';' && c != open) {
            commandName += c;
            if (ToUpper(commandName) == "T")
                output += ';';
        }
    }
    return true;
}

// Splits only at ";", so " a ; b " becomes "a;b".
std::string TrimExportFields(std::string_view line) {
    std::string output;
    std::string field;
    for (const char c : line) {
        if (c == ';') {
            output += Trim(field) + ";";
            field.clear();
        } else {
            field += c;
        }
    }
    return output + Trim(field);
}

ExportEnd ExportMarkedLines(const std::string& reportPath, const std::string& outputPath, char open,
                            char close, const ExportProgress& progress) {
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return ExportEnd::Failed;
    LineReader reader(reportPath);
    std::string line;
    std::string exported;
    std::uint64_t done = 0;
    // Both passes in one: a line's fields are trimmed as soon as it is exported, so no temporary file
    // is needed and no file of the user's is renamed.
    while (reader.next(line)) {
        if (progress && !progress(++done)) {
            out.close();
            std::filesystem::remove(outputPath);
            return ExportEnd::Cancelled;
        }
        if (ExportLine(Trim(line), open, close, exported))
            out << TrimExportFields(exported) << "\r\n";
    }
    out.close();
    // The stream's state after close turns any failed write or close into Failed.
    return out ? ExportEnd::Written : ExportEnd::Failed;
}

} // namespace tyx
