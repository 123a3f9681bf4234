/*
 * Maps a report colour index to an entry of a fixed 16-entry RGB table.
 */
#include "render/palette.h"

namespace tyx {

std::optional<Color> PaletteColor(long long index) {
    static constexpr Color kPalette[16] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    // The range check on the full long long keeps every value outside 0..15 from indexing the
    // table.
    if (index < 0 || index > 15)
        return std::nullopt;
    return kPalette[index];
}

} // namespace tyx
