/*
 * Describes the viewer's toolbar as a fixed table of 31 places, each with a key, a message number
 * for its text and a separator flag. From it, HiddenToolbarButtons finds the places that viewer
 * options or a missing edit right remove. EnabledToolbarButtons finds the places that work for the
 * open report and its permissions. Both results are bit sets indexed by place number, built
 * through Places, so each rule reads as the list of places it touches.
 */
#include "viewer/model/toolbar_model.h"

#include <initializer_list>

namespace tyx {

namespace {

ToolbarSet Places(std::initializer_list<int> numbers) {
    ToolbarSet set;
    // The place number itself is the bit index, so bit 0 stays unused and place 31 needs a set of
    // at least 32 bits.
    for (const int number : numbers)
        set.set(static_cast<std::size_t>(number));
    return set;
}

} // namespace

const std::array<ToolbarButton, kToolbarButtonCount>& ToolbarButtons() {
    // A function-local static is built once, on the first call. FindToolbarButton returns pointers
    // into it, which stay valid for the rest of the program.
    static const std::array<ToolbarButton, kToolbarButtonCount> buttons = {{
        {1, "back01", 171, false},      {2, "back02", 172, false},      {3, "ir", 173, false},
        {4, "for01", 174, false},       {5, "for02", 175, false},       {6, "sep1", 0, true},
        {7, "acerca", 176, false},      {8, "aleja", 177, false},       {9, "zoombox", 178, false},
        {10, "findtext", 179, false},   {11, "findagain", 180, false},  {12, "sep2", 0, true},
        {13, "imprime", 181, false},    {14, "printsetup", 182, false}, {15, "sep3", 0, true},
        {16, "sendbymail", 183, false}, {17, "sep4", 0, true},          {18, "abrir", 184, false},
        {19, "salvar", 185, false},     {20, "exportar", 186, false},   {21, "sep5", 0, true},
        {22, "recordkey", 0, false},    {23, "playsound", 0, false},    {24, "stopplaying", 0, false},
        {25, "sep6", 0, true},          {26, "config", 187, false},     {27, "edit", 188, false},
        {28, "columns", 189, false},    {29, "sep7", 0, true},          {30, "salir", 190, false},
        {31, "about", 191, false},
    }};
    return buttons;
}

const ToolbarButton* FindToolbarButton(const std::string& key) {
    // Linear search by key; an unknown key gives nullptr.
    for (const auto& button : ToolbarButtons())
        if (key == button.key)
            return &button;
    return nullptr;
}

ToolbarSet HiddenToolbarButtons(const ViewerOptionFlags& options, bool editAllowed) {
    ToolbarSet hidden;
    if (!editAllowed)
        hidden |= Places({26, 27, 28});
    // Each option hides a group together with the separator that follows it: places 13 and 14 with
    // "sep3" (15), and likewise 16 with 17, 1 to 5 with 6, and 10 and 11 with 12.
    if (options.P)
        hidden |= Places({13, 14, 15});
    if (options.O)
        hidden |= Places({18});
    if (options.S)
        hidden |= Places({19});
    if (options.X)
        hidden |= Places({20});
    // "sep5" (21) follows open, save and export, and goes only when all three are hidden, so it is
    // left standing while any one of them remains.
    if (options.O && options.S && options.X)
        hidden |= Places({21});
    if (options.M)
        hidden |= Places({16, 17});
    if (options.D)
        hidden |= Places({1, 2, 3, 4, 5, 6});
    if (options.Z)
        hidden |= Places({7, 8, 9});
    if (options.F)
        hidden |= Places({10, 11, 12});
    return hidden;
}

ToolbarSet EnabledToolbarButtons(bool reportLoaded, int pageCount, const ReportPermissions& permissions) {
    // Open (18), config (26), exit (30) and about (31) stay usable with no report loaded.
    ToolbarSet enabled = Places({18, 26, 30, 31});
    if (!reportLoaded)
        return enabled;
    // Navigation places 1 to 5 are left off only for a report of exactly one page; a count of 0
    // still enables them.
    if (pageCount == 0 || pageCount > 1)
        enabled |= Places({1, 2, 3, 4, 5});
    enabled |= Places({7, 8, 9, 10, 11, 27, 28});
    if (permissions.print)
        enabled |= Places({13, 14});
    if (permissions.send)
        enabled |= Places({16});
    if (permissions.save)
        enabled |= Places({19});
    if (permissions.exportText)
        enabled |= Places({20});
    return enabled;
}

} // namespace tyx
