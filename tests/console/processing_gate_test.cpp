#include "console/processing_gate.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(ProcessingGate, EachHolderPausesOnceAndOnlyAHolderThatPausedResumes) {
    int closings = 0, openings = 0;
    ProcessingGate gate([&] { ++closings; }, [&] { ++openings; });
    const PauseHooks forward = gate.newHolder();
    {
        const PauseHooks poll = gate.newHolder();
        poll.resume(); // it never paused: nothing to end
        EXPECT_TRUE(gate.isOpen());
        forward.pause();
        forward.pause();
        poll.pause();
        EXPECT_EQ(closings, 1);
        forward.resume();
        forward.resume();
        EXPECT_FALSE(gate.isOpen()); // the poll still holds it
    }                                // a holder that goes away lets go
    EXPECT_TRUE(gate.isOpen());
    EXPECT_EQ(openings, 1);
}

} // namespace
} // namespace tyx
