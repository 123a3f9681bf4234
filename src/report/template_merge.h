#pragma once

#include <string>

namespace tyx {

// Merges the data file at dataPath (TYD) into the template report it names and writes the result to
// destination. The data file gives TEMPLATE=path and "@" fields (@NAME=value) up to a DOIT line or its
// end; every @NAME in a template line is replaced by the field's value. False, with nothing written,
// when the data file names no readable template or the destination cannot be written. The data file
// itself is never deleted: the caller decides what becomes of it.
bool MergeTemplate(const std::string& dataPath, const std::string& destination);

} // namespace tyx
