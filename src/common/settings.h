#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

class Clock;
class UserDialogs;

// The report types that carry settings of their own in TYX.INI, in the file's order.
inline const std::vector<std::string> kSettingTypes = {"TYX", "TYD", "TXT", "LST", "PRN"};
// The listing types, which alone have orientation, conversion, size and font settings.
inline const std::vector<std::string> kListingTypes = {"TXT", "LST", "PRN"};

// The process-wide settings of TYX.INI, by key. Keys are the upper-case names of the file.
class Settings {
public:
    // Every known key of the file at path, read with ReadKey. The file must be readable; a caller
    // checks that before (a missing settings file is its own failure).
    static Settings read(const std::string& path);

    const std::string& get(std::string_view key) const;
    void set(std::string_view key, std::string value);
    // The setting of one report type, such as typeSetting("TXT", "FONTSIZE") for TXT_FONTSIZE.
    const std::string& typeSetting(std::string_view type, std::string_view name) const;

    // The connection file named by CNX_FILE: the trimmed value without its first two characters, with
    // ".cnx" appended when it holds no "."; "" when nothing is left.
    std::string connectionFilePath() const;
    // Stores path as CNX_FILE in the form connectionFilePath reads: "-F" (the console's switch for a
    // connection file) followed by the path; an empty path leaves CNX_FILE empty.
    void setConnectionFilePath(const std::string& path);
    // CHECK_EVERY as a number of seconds (0 when empty or not numeric).
    double checkEverySeconds() const;

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

// The whole number text holds (blanks around it ignored), or fallback when it is empty, not a whole
// number, or outside lowest to highest.
int WholeNumberSetting(std::string_view text, int fallback, int lowest, int highest);

// Every key Settings::Read reads.
std::vector<std::string> KnownSettingKeys();

// What a save writes: the settings of the file as it is now, with the keys whose value the user changed
// from shown to edited set to the edited value. Every other key keeps the file's value, so an edit made
// in the file by hand while the program ran is not undone by a save of other keys.
Settings SettingsToSave(const Settings& inFile, const Settings& shown, const Settings& edited);

// The lines of a new TYX.INI for these settings, in the file's fixed order, with the comment texts of the
// language table and the time stamp of clock. The *_SEND_TO keys are not written.
std::vector<std::string> SettingsFileLines(const Settings& settings, const Clock& clock);

// Saves settings in TYX.INI at path and tells the user the result (Msg::ConfigurationSaved, or 225 with the
// file and the system's reason). The file as it stands now is updated (UpdatedSettingsFile), so lines added
// by hand stay; a missing file is written new. The file is replaced in one step: a failure leaves it whole.
bool WriteSettings(const std::string& path, const Settings& settings, const Clock& clock,
                   UserDialogs& dialogs);

} // namespace tyx
