#pragma once

#include "common/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace tyx {

// The text a date or time command (DATE, DAY, MONTH, YEAR, TIME, HOUR, MINUTE, SECOND; upper case)
// draws for time: DATE and TIME in the short date and time format of the process's LC_TIME locale,
// the others as numbers without leading zeros. Nothing for any other command.
std::optional<std::string> DateFieldText(std::string_view command, const LocalTime& time);

} // namespace tyx
