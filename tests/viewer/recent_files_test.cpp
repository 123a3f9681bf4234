/*
 * Checks that RecentFiles keeps paths newest first, drops empty and repeated ones, and holds no
 * more than kLimit.
 */
#include "viewer/recent_files.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFilesTest, NewestFirstEachOnceAndNoMoreThanTheLimit) {
    RecentFiles recent({"/r/b.tyx", "", "/r/a.tyx", "/r/b.tyx"});
    EXPECT_EQ(recent.paths(), (Paths{"/r/b.tyx", "/r/a.tyx"}));
    recent.add("/r/a.tyx");
    EXPECT_EQ(recent.paths(), (Paths{"/r/a.tyx", "/r/b.tyx"}));
    // Twelve adds leave 11 down to 2, so the limit is ten and both a and b drop out.
    for (int i = 0; i < 12; ++i)
        recent.add("/r/" + std::to_string(i) + ".tyx");
    ASSERT_EQ(recent.paths().size(), RecentFiles::kLimit);
    EXPECT_EQ(recent.paths().front(), "/r/11.tyx");
    EXPECT_EQ(recent.paths().back(), "/r/2.tyx");
    recent.remove("/r/11.tyx");
    EXPECT_EQ(recent.paths().front(), "/r/10.tyx");
}

} // namespace
} // namespace tyx
