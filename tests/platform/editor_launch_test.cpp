#include "platform/editor_launch.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

using namespace std::chrono_literals;

// Only what the first moments tell: a start that fails or a process that gives up at once is a
// failure; one that runs on, or hands the file on and ends well, has the file.
TEST(EditorLaunchTest, TellsAFailedStartFromARunningEditor) {
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        bool started;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"no-such-editor-anywhere", {"/tmp/r.tyx"}, false, "No such file or directory"},
        {"sh", {"-c", "exit 3", "/tmp/r.tyx"}, false, "exit status 3"},
        {"true", {"/tmp/r.tyx"}, true, ""},
        {"sleep", {"5"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const EditorLaunch launch = LaunchEditor(c.program, c.arguments, 500ms);
        EXPECT_EQ(launch.started, c.started);
        EXPECT_EQ(launch.failure, c.failure);
    }
}

} // namespace
} // namespace tyx
