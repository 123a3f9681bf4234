#pragma once

#include "common/clock.h"

namespace tyx::test {

// A clock that stands still at a given time until a test moves it.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime time = {2026, 3, 14, 9, 5, 3}) : time(time) {}
    LocalTime now() const override { return time; }
    LocalTime time;
};

} // namespace tyx::test
