#pragma once

#include <string_view>

namespace tyx {

class Surface;

// The Code 39 pattern of c as one digit per element: 3 narrow bar, 4 wide bar, 1 narrow space, 2 wide
// space. Lower-case letters take their capital's pattern; "#", the start/stop marker, is the pattern of
// "*" followed by a narrow space. Empty for a character outside the symbol set.
std::string_view Code39Pattern(char c);

// The bar width multiplier of the report's BARWIDTH: the value itself when it is 1, 2 or 3, else 0.
double BarWidthMultiplier(double barWidth);

// Draws "#" + text (trimmed) + "#" as Code 39 bars from x = left down from the pen's y, one line high in
// the current font and colour. unit scales every element (BARWIDTH multiplier times the zoom). Characters
// outside the symbol set are skipped. The pen's y and the line width are left as they were.
void DrawCode39(Surface& surface, std::string_view text, double left, double unit);

} // namespace tyx
