// tyxconnect: the editor of FTP connection files.

#include "common/language.h"
#include "common/program_directory.h"
#include "connect/ui/connection_editor.h"
#include "platform/qt_user_dialogs.h"
#include "startup/temp_directory.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName("tyxconnect");
    tyx::QtUserDialogs dialogs;
    if (!tyx::ProcessLanguage().load(tyx::ProgramFile("TYX.LNG"), tyx::LanguageKey(),
                                     tyx::kConnectMessageCount)) {
        dialogs.showMessage(tyx::MessageIcon::Error, tyx::kLanguageErrorTitle, tyx::kLanguageErrorText);
        return EXIT_FAILURE;
    }
    // The connection test keeps its local file in the temporary directory.
    tyx::SetTempDirectory(tyx::TempDirectoryFromEnvironment());
    if (!tyx::PrepareTempDirectories(tyx::TempDirectory(), dialogs))
        return EXIT_FAILURE;
    tyx::ConnectionEditor editor(dialogs);
    dialogs.setParent(&editor);
    editor.show();
    return application.exec();
}
