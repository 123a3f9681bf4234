/*
 * Builds the console's startup status text: a version line, then a line with the trimmed queue
 * path whose wording depends on consoleStartHidden, and further lines only when a connection is
 * set, editing is allowed or the tray icon is off.
 */
#include "console/console_status_text.h"

#include "common/language.h"
#include "common/text.h"
#include "startup/startup.h"

namespace tyx {

std::string ConsoleStatusText(const StartupState& state) {
    const CommandLine& commandLine = state.commandLine;
    std::string text = std::string("Tyx Printing System ") + TYX_VERSION + ". Tyx Printing System\n";
    text += Message(112) + " " + Message(commandLine.consoleStartHidden ? 111 : 110) + " " + Message(113) +
            " " + Trim(state.queuePath);
    if (state.connection)
        text += "\n" + Message(114) + " " + state.connectionPath;
    if (commandLine.editAllowed)
        text += "\n" + Message(115);
    if (commandLine.trayIconOff)
        text += "\n" + Message(116);
    return text;
}

} // namespace tyx
