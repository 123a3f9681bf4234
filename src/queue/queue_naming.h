#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

class Settings;

// One report type of the queue folder: the extensions of its released and held forms (upper case) and
// the setting that decides whether the console lists it. A held extension has two letters: .TYD is held
// as .TD, so that it is released again as .TYD and not taken for a .TYX report.
struct QueueFileType {
    std::string_view released;
    std::string_view held;
    std::string_view setting;
};

// The five types in list order: .TYX, .TYD, .TXT, .LST, .PRN.
const std::vector<QueueFileType>& QueueFileTypes();

// The held name of a released report name (A.TYD gives A.TD, a.txt gives a.TX), or nothing when its
// extension is no released extension. Extensions are compared without regard to case.
std::optional<std::string> HeldName(std::string_view name);
// The name a queue entry is held under: its HeldName, or for a name of no released type the name with
// ".TY" added, so that it is held as a report.
std::string HeldNameOfEntry(const std::string& name);
// The released name of a held report name (A.TD gives A.TYD), or nothing for any other extension.
std::optional<std::string> ReleasedName(std::string_view name);

// Which types the console lists: those whose PRINT_TYX, PRINT_TYD or PRINT_TXT setting is "Y".
struct ListedTypes {
    std::vector<std::string> releasedExtensions; // upper case, with the dot, in list order
    std::vector<std::string> heldExtensions;

    static ListedTypes fromSettings(const Settings& settings);
};

// True when name ends with extension (".TYX"), compared without regard to case; a name that is
// nothing but the extension does not count.
bool HasExtension(std::string_view name, std::string_view extension);

// A report's name without its four-character extension: the name of the entry a converted report was
// made from ("X.TXT.TYX" gives "X.TXT", "X.PRN.PRN" gives "X.PRN"); "" for a name of four characters or
// fewer.
std::string WithoutReportExtension(std::string_view name);

// A name for a file arriving as name that takes the place of nothing in a folder holding present: name
// itself when it is free, else name with "(2)", "(3)", ... before its extension ("invoice(2).TYX"). A
// report's name is taken also by its held or released form (a held invoice.TY blocks invoice.TYX, which
// its release would replace), extensions compared without regard to case.
std::string FreeArrivalName(const std::vector<std::string>& present, std::string_view name);

} // namespace tyx
