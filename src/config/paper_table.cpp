/*
 * Holds the fixed list of papers and converts between twips text and millimetre text. It maps a
 * millimetre pair to a paper name, and a paper name to the exact twips of the report's page sizes.
 */
#include "config/paper_table.h"

#include "common/text.h"
#include "report/paper_size.h"

#include <cmath>

namespace tyx {

const std::vector<PaperEntry>& PaperTable() {
    // Each entry is portrait, with the length before the width, in whole millimetres.
    // PaperNameForMillimetres matches against these numbers.
    static const std::vector<PaperEntry> papers = {
        {"A4", 297, 210}, {"Letter", 279, 216},      {"Legal", 356, 216},       {"Executive", 267, 184},
        {"B5", 257, 182}, {"Envelope 10", 241, 105}, {"Envelope DL", 220, 110},
    };
    return papers;
}

long long MillimetresFromTwips(std::string_view twips) {
    // For example, "16838" gives 16838 / 56.7 = 296.97, which rounds to 297.
    return std::llround(NumberValue(twips) / kTwipsPerMillimetre);
}

long long TwipsFromMillimetres(std::string_view millimetres) {
    return std::llround(NumberValue(millimetres) * kTwipsPerMillimetre);
}

std::string PaperNameForMillimetres(std::string_view length, std::string_view width) {
    // The match is made on the text, so "297.0" does not match 297. The order also matters: a
    // landscape pair "210","297" reads as "(custom)".
    const std::string key = Trim(length) + "," + Trim(width);
    for (const PaperEntry& paper : PaperTable())
        if (key == ToText(paper.lengthMillimetres) + "," + ToText(paper.widthMillimetres))
            return paper.name;
    return kCustomPaperName;
}

bool PaperTwips(std::string_view name, long long& length, long long& width) {
    // The report header's paper names are the same papers written without blanks.
    std::string compact;
    // For example, "Envelope 10" is looked up as "Envelope10".
    for (const char c : name)
        if (c != ' ')
            compact += c;
    const auto size = PaperSizeTwips(compact);
    if (!size)
        return false;
    length = std::llround(size->length);
    width = std::llround(size->width);
    return true;
}

} // namespace tyx
