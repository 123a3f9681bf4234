#pragma once

#include "render/surface.h"

#include <optional>

namespace tyx {

// Entry index of the report language's 16-colour palette (0 black ... 15 white); nothing outside 0..15.
std::optional<Color> PaletteColor(long long index);

} // namespace tyx
