#pragma once

#include "common/clock.h"

#include <string>
#include <string_view>

namespace tyx {

// Text of any origin made safe to stand in an HTML page, inside elements and quoted attributes alike.
std::string HtmlEscaped(std::string_view text);
// Text as a JSON string, quotes included; bytes that are no UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);
// Text as the value of a metric's label in the Prometheus text format, quotes included.
std::string MetricLabel(std::string_view text);
// Text for a URL's query or a form field: everything but letters, digits and "-._~" as %XX.
std::string UrlEncoded(std::string_view text);
// "YYYY-MM-DD HH:MM:SS".
std::string IsoTimeText(const LocalTime& time);
// True when both are equal, in a time that depends on their lengths only: a secret compared this way
// tells nothing of how much of it a guess got right.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

} // namespace tyx
