#pragma once

#include <string>

namespace tyx {

struct StartupState;

// The text the console shows while it starts: the program and its version, the mode, the queue
// folder, and a line each for a loaded connection file, allowed editing and a switched-off tray icon.
std::string ConsoleStatusText(const StartupState& state);

} // namespace tyx
