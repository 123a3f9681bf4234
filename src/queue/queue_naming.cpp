/*
 * Maps report names between released and held extensions and chooses arrival names that clash with
 * no entry. Every lookup walks the fixed QueueFileTypes table, and the first row in table order
 * that matches wins. FreeArrivalName numbers a name's stem until Blocks finds no entry in the way.
 * Blocks treats a report's held and released forms as one name, so a later hold or release cannot
 * overwrite it. ListedTypes keeps the rows whose setting is "Y".
 */
#include "queue/queue_naming.h"

#include "common/settings.h"
#include "common/text.h"

#include <algorithm>

namespace tyx {

namespace {

// The name with its last cut characters replaced by extension.
std::string Renamed(std::string_view name, std::size_t cut, std::string_view extension) {
    std::string renamed(name.substr(0, name.size() - cut));
    renamed += extension;
    return renamed;
}

// The report type whose released or held extension ends name.
const QueueFileType* ReportTypeOf(std::string_view name) {
    for (const QueueFileType& type : QueueFileTypes())
        if (HasExtension(name, type.released) || HasExtension(name, type.held))
            return &type;
    return nullptr;
}

// The extension kept when a name is numbered: a report extension, else what follows the last dot.
std::size_t ExtensionLength(std::string_view name) {
    // "inv.TD" gives 3; "data.tar.gz" gives 3; ".profile" and "README" give 0.
    if (const QueueFileType* type = ReportTypeOf(name))
        return HasExtension(name, type->released) ? type->released.size() : type->held.size();
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? 0 : name.size() - dot;
}

// True when entry is candidate, or the same report in its held or released form.
bool Blocks(std::string_view entry, std::string_view candidate) {
    // Candidate "a.TYX" is blocked by "a.TY" (same type and stem), but not by "a.TXT" (other type)
    // nor "A.TY", since stems compare case-sensitively; a candidate of no report type is blocked
    // only by its identical name.
    if (entry == candidate)
        return true;
    const QueueFileType* type = ReportTypeOf(candidate);
    if (!type || ReportTypeOf(entry) != type)
        return false;
    const std::size_t entryExtension = ExtensionLength(entry);
    const std::size_t candidateExtension = ExtensionLength(candidate);
    return entry.substr(0, entry.size() - entryExtension) ==
           candidate.substr(0, candidate.size() - candidateExtension);
}

} // namespace

const std::vector<QueueFileType>& QueueFileTypes() {
    static const std::vector<QueueFileType> types = {{".TYX", ".TY", "PRINT_TYX"},
                                                     {".TYD", ".TD", "PRINT_TYD"},
                                                     {".TXT", ".TX", "PRINT_TXT"},
                                                     {".LST", ".LS", "PRINT_TXT"},
                                                     {".PRN", ".PR", "PRINT_TXT"}};
    return types;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() &&
           EqualsNoCase(name.substr(name.size() - extension.size()), extension);
}

std::string WithoutReportExtension(std::string_view name) {
    // Exactly four characters are cut, whatever the extension's real length.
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

std::string FreeArrivalName(const std::vector<std::string>& present, std::string_view name) {
    const std::size_t extension = ExtensionLength(name);
    const std::string_view stem = name.substr(0, name.size() - extension);
    std::string candidate(name);
    const auto taken = [&present, &candidate] {
        return std::any_of(present.begin(), present.end(),
                           [&candidate](const std::string& entry) { return Blocks(entry, candidate); });
    };
    // Each number passed over is blocked by an entry of its own, so the search ends within present.
    for (std::size_t number = 2; taken(); ++number)
        candidate =
            std::string(stem) + "(" + std::to_string(number) + ")" + std::string(name.substr(stem.size()));
    return candidate;
}

ListedTypes ListedTypes::fromSettings(const Settings& settings) {
    ListedTypes listed;
    for (const QueueFileType& type : QueueFileTypes()) {
        // The value is trimmed and compared without regard to case, so " y " counts; .TXT, .LST
        // and .PRN share PRINT_TXT, so that one setting lists all three.
        if (!EqualsNoCase(Trim(settings.get(type.setting)), "Y"))
            continue;
        listed.releasedExtensions.emplace_back(type.released);
        listed.heldExtensions.emplace_back(type.held);
    }
    return listed;
}

std::string HeldNameOfEntry(const std::string& name) {
    // "notes.dat" is held as "notes.dat.TY", which ReleasedName turns into "notes.dat.TYX".
    return HeldName(name).value_or(name + ".TY");
}

} // namespace tyx
