#pragma once

#include <string>
#include <string_view>

namespace tyx {

class Clock;
class Settings;

// TYX.INI as it stands (bytes) with the values of settings put in: each key the program knows gets its
// value on the line ReadKey reads it from, and a key with a value that the file lacks is added before
// the closing "#EOF" line. Every other line (comments, lines added by hand, later lines of the same key)
// stays as it is, in its place and with its line end. The "last saved" comment gets the time of clock.
std::string UpdatedSettingsFile(std::string_view file, const Settings& settings, const Clock& clock);

} // namespace tyx
