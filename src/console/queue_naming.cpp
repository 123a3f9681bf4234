/*
 * Maps queue file names between their released and held extensions through one fixed table.
 * Lookups ignore case and keep the name's stem as written. The settings decide which of the
 * table's types are listed.
 */
#include "console/queue_naming.h"

#include "common/settings.h"
#include "common/text.h"

namespace tyx {

namespace {

// The name with its last cut characters replaced by extension.
std::string Renamed(std::string_view name, std::size_t cut, std::string_view extension) {
    std::string renamed(name.substr(0, name.size() - cut));
    renamed += extension;
    return renamed;
}

} // namespace

const std::vector<QueueFileType>& QueueFileTypes() {
    // Each row is the released extension, the held extension and the setting that lists the type;
    // the three listing kinds share PRINT_TXT.
    static const std::vector<QueueFileType> types = {{".TYX", ".TY", "PRINT_TYX"},
                                                     {".TYD", ".TD", "PRINT_TYD"},
                                                     {".TXT", ".TX", "PRINT_TXT"},
                                                     {".LST", ".LS", "PRINT_TXT"},
                                                     {".PRN", ".PR", "PRINT_TXT"}};
    return types;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    // At least one character must precede the extension, so ".TYX" alone does not match; "a.tyx"
    // matches ".TYX".
    return name.size() > extension.size() &&
           EqualsNoCase(name.substr(name.size() - extension.size()), extension);
}

std::string WithoutReportExtension(std::string_view name) {
    // Always drops four characters, whatever the extension: "R.TYX" gives "R", and a name of four
    // characters or fewer gives "".
    return std::string(name.substr(0, name.size() <= 4 ? 0 : name.size() - 4));
}

std::optional<std::string> HeldName(std::string_view name) {
    for (const QueueFileType& type : QueueFileTypes())
        if (HasExtension(name, type.released))
            return Renamed(name, type.released.size(), type.held);
    return std::nullopt;
}

std::optional<std::string> ReleasedName(std::string_view name) {
    for (const QueueFileType& type : QueueFileTypes())
        if (HasExtension(name, type.held))
            return Renamed(name, type.held.size(), type.released);
    return std::nullopt;
}

ListedTypes ListedTypes::FromSettings(const Settings& settings) {
    ListedTypes listed;
    for (const QueueFileType& type : QueueFileTypes()) {
        // A value such as " y " counts as yes after trimming; any other value leaves the type
        // unlisted.
        if (!EqualsNoCase(Trim(settings.get(type.setting)), "Y"))
            continue;
        listed.releasedExtensions.emplace_back(type.released);
        listed.heldExtensions.emplace_back(type.held);
    }
    return listed;
}

} // namespace tyx
