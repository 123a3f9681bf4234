/*
 * Builds the console's start-up text from message-table entries. It starts with a version header,
 * then a line saying the server starts hidden or visible on the trimmed queue folder. After that
 * comes one optional line each for the loaded connection file's path, allowed report editing and a
 * switched-off tray icon.
 */
#include "server/console_status_text.h"

#include "common/language.h"
#include "common/text.h"
#include "startup/startup.h"

namespace tyx {

std::string ConsoleStatusText(const StartupState& state) {
    const CommandLine& commandLine = state.commandLine;
    std::string text = std::string("Tyx Printing System ") + TYX_VERSION + ". Tyx Printing System\n";
    text += Message(Msg::StartingPrintServer) + " " +
            Message(commandLine.consoleStartHidden ? Msg::InHiddenMode : Msg::InVisibleMode) + " " +
            Message(Msg::OnQueueFolder) + " " + Trim(state.queuePath);
    if (state.connection)
        text += "\n" + Message(Msg::StartupConnectionFile) + " " + state.connectionPath;
    if (commandLine.editAllowed)
        text += "\n" + Message(Msg::ReportEditingAllowed);
    if (commandLine.trayIconOff)
        text += "\n" + Message(Msg::TrayIconOff);
    return text;
}

} // namespace tyx
