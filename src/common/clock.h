#pragma once

#include <string>

namespace tyx {

struct LocalTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// The time of day and the date. Injected so that work files named after the clock, dates drawn on
// pages and the settings file's time stamp can be tested.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    LocalTime now() const override;
};

// "YYYY-MM-DD" and "HH:MM:SS" of a time.
std::string DateText(const LocalTime& time);
// Seconds from one local time to a later one (negative when it is earlier), as on a clock on the wall.
double SecondsBetween(const LocalTime& from, const LocalTime& to);
std::string TimeText(const LocalTime& time);

} // namespace tyx
