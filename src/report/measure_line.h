#pragma once

#include "language/line_scanner.h"

#include <string>
#include <string_view>

namespace tyx {

struct FindState;
struct RenderState;

// The measuring walk of one report line: draws nothing, but moves the vertical position exactly as
// drawing would, so measured pages break at the same records as drawn ones. A line that contains the
// find text adds 1 to the find's match count. Lines reading [DATA] or END_OF_FILE are skipped.
void MeasureLine(const std::string& line, Delimiters delimiters, RenderState& state, FindState& find);

// The vertical effect of one command: SPACING=n, \N, \P, \NP, TOP and TOPOFPAGE (any case); every
// other command has none.
void ApplyVerticalMotion(std::string_view command, RenderState& state);

} // namespace tyx
