#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// One paper of the file-type settings: its name and its portrait size in whole millimetres.
struct PaperEntry {
    std::string name;
    int lengthMillimetres;
    int widthMillimetres;
};

// The papers offered for converted listings, in the order they are listed.
const std::vector<PaperEntry>& PaperTable();

// The name shown for a size that is no paper of the table.
inline constexpr const char* kCustomPaperName = "(custom)";

// Twips per millimetre as page sizes are entered.
inline constexpr double kTwipsPerMillimetre = 56.7;

// Whole millimetres of a size in twips (text as stored; empty or not numeric reads as 0).
long long MillimetresFromTwips(std::string_view twips);
// Whole twips of a size in millimetres (text as typed; empty or not numeric reads as 0).
long long TwipsFromMillimetres(std::string_view millimetres);

// The paper whose millimetre pair equals the trimmed texts, else "(custom)".
std::string PaperNameForMillimetres(std::string_view length, std::string_view width);

// The exact twips of a paper of the table by name (any case), as length and width; false for any other
// name, such as "(custom)".
bool PaperTwips(std::string_view name, long long& length, long long& width);

} // namespace tyx
