#pragma once

#include <optional>
#include <string_view>

namespace tyx {

// A page size in twips, portrait.
struct PageSize {
    double length = 0;
    double width = 0;
};

// The size of a named paper (LETTER, A4, LEGAL, EXECUTIVE, B5, ENVELOPE10, ENVELOPEDL, any case), or
// nothing for any other name.
std::optional<PageSize> PaperSizeTwips(std::string_view name);

// The page a report gets when it names no size of its own.
inline constexpr PageSize kA4Page{16840, 11907};

} // namespace tyx
