#include "viewer/filter_extension.h"

#include "common/text.h"

namespace tyx {

namespace {

// Whether the file name (the last part of path) ends in a dot and at least one more character.
bool HasExtension(const std::string& path) {
    const std::string name = LastField(path, "/");
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot + 1 < name.size();
}

} // namespace

std::string WithFilterExtension(const std::string& name, const std::string& pairs, int filter) {
    if (filter < 1 || HasExtension(name))
        return name;
    const std::string pattern = Trim(NthField(NthField(pairs, 2 * filter, "|"), 1, ";"));
    const std::string extension = pattern.substr(pattern.empty() ? 0 : 1);
    if (!pattern.starts_with("*.") || extension.size() < 2 ||
        extension.find_first_of("*?") != std::string::npos)
        return name;
    return name + extension;
}

} // namespace tyx
