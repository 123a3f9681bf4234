#pragma once

#include "common/read_policy.h"

#include <string>

namespace tyx {

// Merges the data file at dataPath (TYD) into the template report it names and writes the result to
// destination; a relative template path is looked for in dataFolder (empty: the folder of dataPath)
// first. The data file gives TEMPLATE=path and "@" fields (@NAME=value) up to a DOIT line or its
// end; every @NAME in a template line is replaced by the field's value. False, with nothing written,
// when the data file names no readable template, policy refuses it, or the destination cannot be written
// in full (at most kMaxReportFileBytes). The data file itself is never deleted: the caller decides what
// becomes of it.
struct MergeResult {
    enum class End { Merged, NoTemplate, Refused, NotWritten };
    End end = End::NoTemplate;
    std::string templatePath; // as found beside the data file or written
    ReadRefusal refusal = ReadRefusal::None;

    bool merged() const { return end == End::Merged; }
};
MergeResult MergeTemplate(const std::string& dataPath, const std::string& destination,
                          const ReadPolicy& policy = ReadPolicy(), const std::string& dataFolder = {});

} // namespace tyx
