#pragma once

#include <string>

namespace tyx {

// name with the extension of the filter-th pair (from 1) of a language table text of description and
// pattern pairs separated by "|" ("Pictures|*.png;*.bmp|All files|*"): its first pattern's, ".png",
// added when the file name has no extension of its own. A typed extension, in any case, is kept, and so
// is a name under a filter without one ("*").
std::string WithFilterExtension(const std::string& name, const std::string& pairs, int filter);

} // namespace tyx
