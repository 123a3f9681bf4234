// tyxconnect: the editor of FTP connection files.

#include "common/language.h"
#include "common/program_directory.h"
#include "platform/qt_user_dialogs.h"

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
    return EXIT_SUCCESS;
}
