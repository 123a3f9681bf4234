#include "viewer/zoom_anchor.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// A page 1000 pixels long in an area of 500 moves 25 pixels per scroll bar position (overflow / 20).
TEST(ZoomAnchor, KeepsThePointUnderTheAnchorAsNearAsTheBarAllows) {
    struct Case {
        const char* name;
        ZoomAnchorAxis axis;
        int value;
    };
    const Case cases[] = {
        // The middle of the page in the middle of the area stays there at twice the size.
        {"middle kept", {1, 2, 1000, 500, 500, 10, 250}, 10},
        // The top at 0: the point at the middle (page pixel 250) is 500 at 2x; 250 of 1500 overflow.
        {"from the top", {1, 2, 1000, 500, 500, 0, 250}, 3},
        // A page that fitted (centred at 50) becomes one that scrolls: its middle stays in the middle.
        {"page that fitted", {1, 2.5, 400, 500, 500, 0, 250}, 10},
        // Smaller than the area again: no bar, value 0.
        {"fits again", {1, 0.25, 1000, 500, 500, 10, 250}, 0},
        // The pointer near the bottom of a page scrolled to its end: page pixel 900 stays under it.
        {"pointer anchor", {1, 1.5, 1000, 500, 500, 20, 400}, 19},
        // Zooming out from 200 % keeps the middle: the inverse of "middle kept".
        {"zoom out", {2, 1, 2000, 500, 500, 10, 250}, 10},
        // The area lost room to a scroll bar that came with the zoom.
        {"area shrinks", {1, 2, 480, 500, 483, 0, 250}, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnchoredScrollValue(c.axis), c.value) << c.name;
}

} // namespace
} // namespace tyx
