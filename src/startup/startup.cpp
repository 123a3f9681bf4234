/*
 * Runs tyx's start-up checks in order: language file, temporary directories, settings file, the
 * settings' connection file, then the command line. A viewer start returns after parsing; a
 * console start also resolves the queue path, loads a -F connection file and refuses to run beside
 * another instance. Each failure shows a dialog and returns nullopt.
 */
#include "startup/startup.h"

#include "common/files.h"
#include "common/language.h"
#include "common/user_dialogs.h"
#include "startup/temp_directory.h"

#include <cstdlib>

namespace tyx {

namespace {

void ShowFatal(UserDialogs& dialogs, const std::string& text) {
    dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxStartUpError), text);
}

// Loads the connection file at path into state; false (after telling the user) when it cannot be read.
bool LoadConnectionFile(const std::string& path, StartupState& state, UserDialogs& dialogs) {
    auto connection = ReadConnectionFile(path);
    if (!connection) {
        ShowFatal(dialogs, Message(Msg::CannotReadConnectionFile) + " " + path + "\n" +
                               Message(Msg::ProgramWillEndAtStart));
        return false;
    }
    // A later call replaces the connection loaded earlier, so a -F file overrides the one named in
    // the settings.
    state.connection = std::move(connection);
    state.connectionPath = path;
    return true;
}

} // namespace

std::string ExpandHome(const std::string& path) {
    const char* home = std::getenv("HOME");
    // Only a leading "~/" is expanded, and only when HOME is set and not empty; "~" alone or
    // "~user/x" stays as it is.
    if (path.starts_with("~/") && home && *home)
        return JoinPath(home, path.substr(2));
    return path;
}

std::optional<StartupState> RunStartup(const StartupEnvironment& environment, UserDialogs& dialogs) {
    const std::string languageFile = JoinPath(environment.programDirectory, "TYX.LNG");
    // Loaded first: this failure uses texts that need no language file, whereas later failures
    // show texts from Message.
    if (!ProcessLanguage().load(languageFile, LanguageKey(), kTyxMessageCount)) {
        dialogs.showMessage(MessageIcon::Error, kLanguageErrorTitle, LanguageErrorText(languageFile));
        return std::nullopt;
    }

    if (!PrepareTempDirectories(environment.tempDirectory, dialogs))
        return std::nullopt;

    const std::string& settingsPath = environment.settingsFile;
    // The settings file must both exist and be readable; either failure ends start-up.
    if (!FileExists(settingsPath) || !ReadFileBytes(settingsPath)) {
        ShowFatal(dialogs, Message(Msg::SettingsFileTyxIniCannot));
        return std::nullopt;
    }
    StartupState state;
    state.settings = Settings::read(settingsPath);
    if (state.settings.get("DEFAULT_EDITOR").empty())
        state.settings.set("DEFAULT_EDITOR", kDefaultEditor);

    // Runs before the command line is parsed, so the settings' connection file is needed by a
    // viewer start too, when checkEverySeconds is above zero and CNX_FILE is set.
    if (state.settings.checkEverySeconds() > 0 && !state.settings.get("CNX_FILE").empty() &&
        !LoadConnectionFile(state.settings.connectionFilePath(), state, dialogs))
        return std::nullopt;

    state.commandLine = ParseCommandLine(environment.arguments, environment.pathExists);
    if (state.commandLine.mode == StartMode::Viewer)
        return state;

    const CommandLine& line = state.commandLine;
    // A -P path overrides QUEUE_PATH; either one has "~/" expanded.
    state.queuePath = ExpandHome(line.queuePath.empty() ? state.settings.get("QUEUE_PATH") : line.queuePath);
    if (line.queuePathRefused) {
        ShowFatal(dialogs, Message(Msg::QueueFolderGivenPMust));
        return std::nullopt;
    }
    if (!line.connectionFile.empty() && !LoadConnectionFile(line.connectionFile, state, dialogs))
        return std::nullopt;
    // Checked last and only for console starts, so viewers may run beside a running instance.
    if (environment.otherInstanceRuns()) {
        ShowFatal(dialogs, Message(Msg::AnotherInstanceOfTyxAlready));
        return std::nullopt;
    }
    return state;
}

} // namespace tyx
