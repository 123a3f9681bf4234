#pragma once

#include <string>

namespace tyx {

// The folder that holds TYX.LNG, the default TYX.INI, the conversion tables and the help: TYX_HOME when
// set, else the folder of the running executable when TYX.LNG lies beside it (a build or a folder of its
// own such as /opt/tyx), else share/tyx beside the executable's bin folder (an installation).
std::string ProgramDirectory();

// path of a file in the program directory.
std::string ProgramFile(const std::string& name);

// The TYX.INI the programs read and write. The program directory's own while its user may change it;
// otherwise (an installation) the user's copy in configHome/tyx, made from the program directory's on
// first use. Where no copy can be made, the program directory's, read-only.
std::string SettingsFile(const std::string& programDirectory, const std::string& configHome);

// SettingsFile of the running program: configHome is XDG_CONFIG_HOME, else ~/.config.
std::string SettingsFile();

} // namespace tyx
