#pragma once

#include <QString>
#include <string>

namespace tyx {

// A file dialog's filter list from a language table text of description and pattern pairs separated
// by "|" ("Reports|*.tyx|All files|*"), in Qt's form ("Reports (*.tyx);;All files (*)").
QString DialogFilters(const std::string& pairs);

} // namespace tyx
