#pragma once

#include <cstdint>
#include <functional>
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

// Hears how many report lines an export has read; false cancels it.
using ExportProgress = std::function<bool(std::uint64_t linesRead)>;

enum class ExportEnd { Written, Failed, Cancelled };

// Writes the export of the report at reportPath to outputPath: one line per marked report line, its
// fields trimmed. Failed when the output cannot be written (it is then left empty or missing);
// Cancelled by progress, the output is removed. The user's other files are never touched.
ExportEnd ExportMarkedLines(const std::string& reportPath, const std::string& outputPath, char open,
                            char close, const ExportProgress& progress = {});

} // namespace tyx
