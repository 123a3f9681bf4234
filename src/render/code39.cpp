/*
 * Draws a Code 39 barcode by finding each character's pattern in a fixed table and walking it
 * digit by digit. Bars are drawn as lines or boxes, spaces only move x, and a gap comes before
 * each character. Every element's width is its twip length times unit.
 */
#include "render/code39.h"

#include "common/text.h"
#include "render/surface.h"

#include <cmath>
#include <string>

namespace tyx {

namespace {

struct Symbol {
    char character;
    std::string_view pattern;
};

// The standard Code 39 set: five bars and four spaces per character, three of the nine wide.
constexpr Symbol kSymbols[] = {
    {'0', "313241413"}, {'1', "413231314"}, {'2', "314231314"}, {'3', "414231313"}, {'4', "313241314"},
    {'5', "413241313"}, {'6', "314241313"}, {'7', "313231414"}, {'8', "413231413"}, {'9', "314231413"},
    {'A', "413132314"}, {'B', "314132314"}, {'C', "414132313"}, {'D', "313142314"}, {'E', "413142313"},
    {'F', "314142313"}, {'G', "313132414"}, {'H', "413132413"}, {'I', "314132413"}, {'J', "313142413"},
    {'K', "413131324"}, {'L', "314131324"}, {'M', "414131323"}, {'N', "313141324"}, {'O', "413141323"},
    {'P', "314141323"}, {'Q', "313131424"}, {'R', "413131423"}, {'S', "314131423"}, {'T', "313141423"},
    {'U', "423131314"}, {'V', "324131314"}, {'W', "424131313"}, {'X', "323141314"}, {'Y', "423141313"},
    {'Z', "324141313"}, {'-', "323131414"}, {'.', "423131413"}, {' ', "324131413"}, {'$', "323232313"},
    {'/', "323231323"}, {'+', "323132323"}, {'%', "313232323"}, {'*', "323141413"},
};

constexpr std::string_view kMarkerPattern = "3231414131";

// Element lengths in twips for a unit of 1.
constexpr double kNarrowBar = 10;
constexpr double kWideBar = 30;
constexpr double kNarrowSpace = 16;
constexpr double kWideSpace = 36;
constexpr double kGap = 33;

} // namespace

// '#' is checked before the table, which has no such entry, so the markers that DrawCode39 adds
// find their pattern.
std::string_view Code39Pattern(char c) {
    if (c == '#')
        return kMarkerPattern;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    for (const Symbol& symbol : kSymbols)
        if (symbol.character == c)
            return symbol.pattern;
    return {};
}

double BarWidthMultiplier(double barWidth) {
    return barWidth == 1 || barWidth == 2 || barWidth == 3 ? barWidth : 0;
}

void DrawCode39(Surface& surface, std::string_view text, double left, double unit) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return;
    // Both markers are added here, so text needs none; a '#' inside text is also drawn as a
    // marker.
    const std::string code = "#" + trimmed + "#";
    const int oldWidth = surface.drawWidth();
    const double top = surface.currentY();
    surface.setDrawWidth(1);
    const double bottom = top + surface.textHeight("");

    // A narrow bar is a run of one-twip lines, both ends included, so it has the same ink on every device.
    const auto narrowBarLines = static_cast<long long>(std::floor(kNarrowBar * unit + 1e-9));
    double x = left;
    for (const char c : code) {
        const std::string_view pattern = Code39Pattern(c);
        // A character outside the set adds neither a gap nor bars.
        if (pattern.empty())
            continue;
        // Each character, the markers included, starts with a gap of 33 twips at unit 1.
        x += kGap * unit;
        for (const char element : pattern) {
            switch (element) {
            case '3':
                for (long long step = 0; step <= narrowBarLines; ++step)
                    surface.line(x + static_cast<double>(step), top, x + static_cast<double>(step), bottom);
                x += kNarrowBar * unit;
                break;
            case '4':
                // A wide bar is a single filled box rather than a run of lines.
                surface.filledBox(x, top, x + kWideBar * unit, bottom);
                x += kWideBar * unit;
                break;
            case '1':
                x += kNarrowSpace * unit;
                break;
            default:
                x += kWideSpace * unit;
                break;
            }
        }
    }
    surface.setCurrentY(top);
    surface.setDrawWidth(oldWidth);
}

} // namespace tyx
