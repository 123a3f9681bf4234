#pragma once

#include "common/message_id.h"
#include "startup/command_line.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>

namespace tyx {

// One place on the viewer's toolbar: a button, a separator or the zoom box's placeholder.
struct ToolbarButton {
    int number;      // 1..31, the toolbar's order
    const char* key; // what the dispatcher compares
    std::optional<Msg> tooltip;
    bool separator;
};

inline constexpr int kToolbarButtonCount = 31;
inline constexpr int kZoomBoxPlaceholder = 9;

// The 31 places of the toolbar in their order.
const std::array<ToolbarButton, kToolbarButtonCount>& ToolbarButtons();

// The toolbar button a key names, or nullptr.
const ToolbarButton* FindToolbarButton(const std::string& key);

// A set of toolbar places by number (bit n = button n; bit 0 unused).
using ToolbarSet = std::bitset<kToolbarButtonCount + 1>;

// The places the command line's option letters hide. Without the letter E the configuration, edit and
// column buttons stay hidden.
ToolbarSet HiddenToolbarButtons(const ViewerOptionFlags& options, bool editAllowed);

// The report's permissions as the toolbar sees them.
struct ReportPermissions {
    bool print = true;
    bool send = true;
    bool save = true;
    bool exportText = true;
};

// The buttons enabled after a load. Open, configuration, about and exit are always enabled;
// navigation needs more than one page (or an end not yet seen: pageCount 0); the rest need a report.
ToolbarSet EnabledToolbarButtons(bool reportLoaded, int pageCount, const ReportPermissions& permissions);

} // namespace tyx
