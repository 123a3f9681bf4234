/*
 * Describes the viewer toolbar's 31 places as a fixed table and derives two bitsets over them: the
 * places the command-line option letters hide, and the buttons enabled after a load. A place's
 * number is its bit in a ToolbarSet, and FindToolbarButton looks places up by key.
 */
#include "viewer/toolbar_model.h"

#include <initializer_list>

namespace tyx {

namespace {

// set() throws std::out_of_range for a number above 31, since the bitset holds bits 0 to 31.
ToolbarSet Places(std::initializer_list<int> numbers) {
    ToolbarSet set;
    for (const int number : numbers)
        set.set(static_cast<std::size_t>(number));
    return set;
}

} // namespace

const std::array<ToolbarButton, kToolbarButtonCount>& ToolbarButtons() {
    // A function-local static is built once, on the first call, so the table is ready whenever it
    // is first asked for.
    static const std::array<ToolbarButton, kToolbarButtonCount> buttons = {{
        {1, "back01", Msg::FirstPage, false},
        {2, "back02", Msg::PreviousPage, false},
        {3, "ir", Msg::GoToPageTip, false},
        {4, "for01", Msg::NextPage, false},
        {5, "for02", Msg::LastPage, false},
        {6, "sep1", std::nullopt, true},
        {7, "acerca", Msg::ZoomIn, false},
        {8, "aleja", Msg::ZoomOut, false},
        {9, "zoombox", Msg::Zoom, false},
        {10, "findtext", Msg::FindTip, false},
        {11, "findagain", Msg::FindAgain, false},
        {12, "sep2", std::nullopt, true},
        {13, "imprime", Msg::PrintTip, false},
        {14, "printsetup", Msg::PrintSetup, false},
        {15, "sep3", std::nullopt, true},
        {16, "sendbymail", Msg::SendByMail, false},
        {17, "sep4", std::nullopt, true},
        {18, "abrir", Msg::Open, false},
        {19, "salvar", Msg::SaveACopy, false},
        {20, "exportar", Msg::ExportToText, false},
        {21, "sep5", std::nullopt, true},
        {22, "recordkey", std::nullopt, false},
        {23, "playsound", std::nullopt, false},
        {24, "stopplaying", std::nullopt, false},
        {25, "sep6", std::nullopt, true},
        {26, "config", Msg::ConfigurationTip, false},
        {27, "edit", Msg::EditReport, false},
        {28, "columns", Msg::ShowColumnGuide, false},
        {29, "sep7", std::nullopt, true},
        {30, "salir", Msg::Exit, false},
        {31, "about", Msg::AboutTyxPrintingSystem, false},
    }};
    return buttons;
}

const ToolbarButton* FindToolbarButton(const std::string& key) {
    for (const auto& button : ToolbarButtons())
        if (key == button.key)
            return &button;
    return nullptr;
}

ToolbarSet HiddenToolbarButtons(const ViewerOptionFlags& options, bool editAllowed) {
    ToolbarSet hidden;
    // Most letters hide a group together with the separator after it, e.g. P hides print, print
    // setup and separator 15.
    if (!editAllowed)
        hidden |= Places({26, 27, 28});
    if (options.P)
        hidden |= Places({13, 14, 15});
    if (options.O)
        hidden |= Places({18});
    if (options.S)
        hidden |= Places({19});
    if (options.X)
        hidden |= Places({20});
    // Separator 21 goes only when all three file buttons before it are hidden.
    if (options.O && options.S && options.X)
        hidden |= Places({21});
    if (options.M)
        hidden |= Places({16, 17});
    // D takes the navigation buttons and separator 6; Z takes the zoom pair and the zoom box at 9
    // but not separator 12, which F hides with the find buttons.
    if (options.D)
        hidden |= Places({1, 2, 3, 4, 5, 6});
    if (options.Z)
        hidden |= Places({7, 8, 9});
    if (options.F)
        hidden |= Places({10, 11, 12});
    return hidden;
}

ToolbarSet EnabledToolbarButtons(bool reportLoaded, int pageCount, const ReportPermissions& permissions) {
    // Open, configuration, exit and about are on in every state; everything else waits for a
    // report.
    ToolbarSet enabled = Places({18, 26, 30, 31});
    if (!reportLoaded)
        return enabled;
    // A count of 0 means the end is not found yet, so navigation stays on; a report of exactly one
    // page leaves it off.
    if (pageCount == 0 || pageCount > 1)
        enabled |= Places({1, 2, 3, 4, 5});
    // Separators and the sound buttons 22 to 24 are never enabled here.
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
