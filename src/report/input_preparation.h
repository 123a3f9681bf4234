#pragma once

#include "report/load_result.h"

#include <string>

namespace tyx {

class Clock;
class ProblemReporter;
class Settings;
class UserDialogs;
class Zip;

// What turning a named file into a readable report needs.
struct InputPreparation {
    const Settings& settings; // the listing types' page and font settings
    std::string tempDirectory;
    const Clock& clock;
    UserDialogs& dialogs;
    Zip& zip;
};

// The listing type of a file name by its extension, held forms included: "TXT" (.TXT, .TX), "LST"
// (.LST, .LS), "PRN" (.PRN, .PR), or "" for any other name.
std::string ListingTypeOf(const std::string& path);
// True for a data file name (.TYD, or .TD when held).
bool IsDataFileName(const std::string& path);

// Turns the named file into the report to read: a listing is converted with its type's settings, a
// data file merged into its template, each into a work file of its own in the temporary folder; a
// packed report is unpacked and an attachment container (whatever its name) extracted there.
PreparedInput PrepareReportInput(const std::string& path, const InputPreparation& preparation);

// The loader's hooks for the viewer and tyxrender: PrepareReportInput, and the conversion table a
// report names (its problems go to problems).
LoadHooks ReportInputHooks(const InputPreparation& preparation, ProblemReporter& problems);

} // namespace tyx
