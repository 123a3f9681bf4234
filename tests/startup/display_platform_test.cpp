/*
 * Checks which platform list StartPlatforms picks for a display environment, and when
 * HeadlessAskedFor reports that the user asked for a headless platform. An empty DISPLAY counts as
 * no display.
 */
#include "startup/display_platform.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// A nullopt result leaves the platform choice alone. Otherwise "offscreen" is appended as the last
// fallback, unless the user named a list of their own.
TEST(DisplayPlatformTest, OffscreenIsTheLastResortUnlessTheUserChose) {
    const auto none = std::nullopt;
    const struct {
        const char* name;
        DisplayEnvironment environment;
        std::optional<std::string> platforms;
        bool headlessAsked;
    } cases[] = {
        {"no display at all", {none, none, none}, "offscreen", false},
        {"an X display", {none, ":0", none}, "xcb;offscreen", false},
        {"an empty DISPLAY is none", {none, "", none}, "offscreen", false},
        {"a Wayland session is Qt's to choose", {none, ":0", "wayland-0"}, none, false},
        {"a platform asked for falls back", {"xcb", none, none}, "xcb;offscreen", false},
        {"a list of the user's own", {"vnc;xcb", ":0", none}, none, false},
        {"offscreen asked for", {"offscreen", ":0", none}, none, true},
        {"minimal asked for", {"minimal", none, none}, none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartPlatforms(c.environment), c.platforms);
        EXPECT_EQ(HeadlessAskedFor(c.environment), c.headlessAsked);
    }
}

} // namespace
} // namespace tyx
