#pragma once

#include "report/load_result.h"

#include <string>
#include <string_view>

namespace tyx {

// The export line of one report line: only a line that begins with the open delimiter and "E" is
// exported (nothing otherwise). Text outside commands passes through, every command whose name is
// "T" or begins with T (TAB, TOP) becomes one ";", and all other commands vanish.
bool ExportLine(std::string_view trimmedLine, char open, char close, std::string& output);

// The fields of an export line trimmed of blanks: each field ends at ";". Text after the last ";" is
// kept as a last field, trimmed, so nothing the author wrote is lost.
std::string TrimExportFields(std::string_view line);

// Writes the export of the report at reportPath to outputPath: one line per marked report line, its
// fields trimmed. progress hears the lines read. False when the output cannot be written (it is then
// left empty or missing); the user's other files are never touched.
bool ExportMarkedLines(const std::string& reportPath, const std::string& outputPath, char open, char close,
                       const ProgressCallback& progress = {});

} // namespace tyx
