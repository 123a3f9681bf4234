/*
 * Turns a date or time command into text for a LocalTime: DATE and TIME through strftime's locale
 * formats %x and %X, the numeric fields through ToText. Formatted fills a std::tm itself and asks
 * mktime only for the weekday and day of the year.
 */
#include "render/date_fields.h"

#include "common/text.h"

#include <ctime>

namespace tyx {

namespace {

std::string Formatted(const char* format, const LocalTime& time) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 gives tm_year 124 and tm_mon
    // 2.
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    parts.tm_isdst = -1;
    // mktime runs on a copy because it may adjust the fields it is given; the hour and date drawn
    // stay as passed.
    std::tm normalised = parts;
    if (std::mktime(&normalised) != -1) { // only for the weekday, which some locales' formats show
        parts.tm_wday = normalised.tm_wday;
        parts.tm_yday = normalised.tm_yday;
    }
    char text[128];
    // strftime returns 0 when the text does not fit in 128 bytes, and the result is then an empty
    // string.
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

} // namespace

std::optional<std::string> DateFieldText(std::string_view command, const LocalTime& time) {
    if (command == "DATE")
        return Formatted("%x", time);
    if (command == "TIME")
        return Formatted("%X", time);
    if (command == "DAY")
        return ToText(time.day);
    if (command == "MONTH")
        return ToText(time.month);
    if (command == "YEAR")
        return ToText(time.year);
    if (command == "HOUR")
        return ToText(time.hour);
    if (command == "MINUTE")
        return ToText(time.minute);
    if (command == "SECOND")
        return ToText(time.second);
    return std::nullopt;
}

} // namespace tyx
