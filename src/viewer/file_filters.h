#pragma once

#include <QString>
#include <string>

namespace tyx {

// A file dialog's filter list from a language table text of description and pattern pairs separated
// by "|" ("Reports|*.tyx|All files|*"), in Qt's form ("Reports (*.tyx);;All files (*)").
QString DialogFilters(const std::string& pairs);

// name with the extension of the filter-th pair of pairs (from 1; its first pattern, "*.png" of
// "*.png;*.bmp") added when the file name has none of its own. A typed extension, in any case, is kept,
// and so is a name under a filter without one ("*").
QString WithFilterExtension(const QString& name, const std::string& pairs, int filter);

} // namespace tyx
