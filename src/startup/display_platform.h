#pragma once

#include <optional>
#include <string>

namespace tyx {

// The variables that decide where the windows are shown; nullopt when unset.
struct DisplayEnvironment {
    std::optional<std::string> platform;       // QT_QPA_PLATFORM
    std::optional<std::string> display;        // DISPLAY
    std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
};

// What QT_QPA_PLATFORM holds while Qt starts, or nothing to leave it as it is. Qt tries the platforms of
// the list in turn and aborts when none starts: offscreen comes last, so that a display that is missing
// or out of reach leaves the program running without one (a print server goes on, a viewer says why it
// cannot show itself) instead of ending in Qt. A list of the user's own and a Wayland session are left
// to Qt.
std::optional<std::string> StartPlatforms(const DisplayEnvironment& environment);
// True when the user asked for a platform without a screen (offscreen, minimal), as tests and scripts
// do: the programs then run as they would on a screen.
bool HeadlessAskedFor(const DisplayEnvironment& environment);

} // namespace tyx
