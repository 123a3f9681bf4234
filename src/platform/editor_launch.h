#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tyx {

// How starting an editor went, as far as the first moments tell.
struct EditorLaunch {
    bool started = false;
    // Why it failed: the system's reason when it could not be started, or how it ended when it gave up
    // at once (a launcher such as xdg-open that finds no program for the file, an editor that needs a
    // terminal); "" when it runs or handed the file on.
    std::string failure;
};

// Starts program with arguments (no shell involved) as a process that outlives the viewer, and watches
// it for up to watch: an end with a failure status in that time is a failed start. An editor still
// running then, or a launcher that ended well, has the file. A process that ends later is reaped, so
// none is left behind as a zombie.
EditorLaunch LaunchEditor(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds watch);

} // namespace tyx
