/*
 * Turns the machine's clock into broken-down local time, and formats or compares such times.
 * SecondsBetween counts from the calendar and clock fields alone, so time zones and
 * daylight-saving shifts do not enter it.
 */
#include "common/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tyx {

LocalTime SystemClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    // localtime_r fills this call's own tm, so no static buffer is shared. tm_year counts from
    // 1900 and tm_mon from 0, hence the +1900 and +1.
    localtime_r(&seconds, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::string DateText(const LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

std::string TimeText(const LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

double SecondsBetween(const LocalTime& from, const LocalTime& to) {
    using namespace std::chrono;
    // Each time becomes a count since the civil epoch, built from its date and clock fields. For
    // example, 23:59:59 to 00:00:01 the next day gives 2.
    const auto seconds = [](const LocalTime& time) {
        const sys_days day = year(time.year) / month(static_cast<unsigned>(time.month)) /
                             std::chrono::day(static_cast<unsigned>(time.day));
        return day.time_since_epoch() + hours(time.hour) + minutes(time.minute) +
               std::chrono::seconds(time.second);
    };
    return duration<double>(seconds(to) - seconds(from)).count();
}

} // namespace tyx
