// tyxconnect: the editor of FTP connection files.

#include "common/language.h"
#include "common/program_directory.h"
#include "platform/desktop_identity.h"
#include "platform/qt_user_dialogs.h"
#include "startup/information_options.h"
#include "startup/temp_directory.h"
#include "ui/connect/connection_editor.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: tyxconnect\n"
    "\n"
    "Edits the FTP connection files (.cnx) of the Tyx print server in a window.\n"
    "\n"
    "  -h, --help   show this text;  --version  show the version\n"
    "\n"
    "Environment: TYX_HOME (the folder of TYX.LNG), TEMP or TMP (the temporary folder).\n";

} // namespace

// Help and version are answered before Qt starts, so they print their text and end without opening
// anything.
int main(int argc, char* argv[]) {
    if (const auto status = tyx::AnswerInformationRequest(
            "tyxconnect", tyx::InformationRequestOf({argv + 1, argv + argc}), kUsage, std::cout, std::cerr))
        return *status;
    QApplication application(argc, argv);
    application.setApplicationName("tyxconnect");
    tyx::SetDesktopIdentity("tyxconnect");
    tyx::QtUserDialogs dialogs;
    // The language file is loaded only up to the connection editor's own message count, so a file
    // made for it need not hold the viewer's messages.
    const std::string languageFile = tyx::ProgramFile("TYX.LNG");
    if (!tyx::ProcessLanguage().load(languageFile, tyx::LanguageKey(), tyx::kConnectMessageCount)) {
        // The error title and text come from constants, since no language text could be loaded to
        // show them in.
        dialogs.showMessage(tyx::MessageIcon::Error, tyx::kLanguageErrorTitle,
                            tyx::LanguageErrorText(languageFile));
        return EXIT_FAILURE;
    }
    // The connection test keeps its local file in the temporary directory.
    tyx::SetTempDirectory(tyx::TempDirectoryFromEnvironment());
    if (!tyx::PrepareTempDirectories(tyx::TempDirectory(), dialogs))
        return EXIT_FAILURE;
    tyx::ConnectionEditor editor(dialogs);
    // The dialogs get the editor as parent so their messages belong to its window.
    dialogs.setParent(&editor);
    editor.show();
    return application.exec();
}
