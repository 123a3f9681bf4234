/*
 * Chooses QT_QPA_PLATFORM: the user's choice gets offscreen appended, Wayland is left alone, an X
 * display gives "xcb;offscreen", and no display gives offscreen alone.
 */
#include "startup/display_platform.h"

namespace tyx {

namespace {

constexpr const char* kHeadless = "offscreen";

bool Set(const std::optional<std::string>& variable) {
    return variable && !variable->empty();
}

} // namespace

std::optional<std::string> StartPlatforms(const DisplayEnvironment& environment) {
    if (Set(environment.platform)) {
        const std::string& asked = *environment.platform;
        // "wayland" becomes "wayland;offscreen", while "xcb;wayland" or "minimal" stays untouched.
        if (asked.find(';') != std::string::npos || HeadlessAskedFor(environment))
            return std::nullopt;
        return asked + ";" + kHeadless;
    }
    if (Set(environment.waylandDisplay))
        return std::nullopt;
    if (Set(environment.display))
        return std::string("xcb;") + kHeadless;
    return std::string(kHeadless);
}

bool HeadlessAskedFor(const DisplayEnvironment& environment) {
    // An unset platform compares unequal to both, giving false.
    return environment.platform == "offscreen" || environment.platform == "minimal";
}

} // namespace tyx
