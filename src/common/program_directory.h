#pragma once

#include <string>

namespace tyx {

// The folder that holds TYX.INI, TYX.LNG and the conversion tables: TYX_HOME when set, else the folder
// of the running executable.
std::string ProgramDirectory();

// path of a file in the program directory.
std::string ProgramFile(const std::string& name);

} // namespace tyx
