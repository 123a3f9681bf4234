#include "ui/viewer/toolbar_icons.h"

namespace tyx {

namespace {

struct IconChoice {
    const char* key;
    const char* themeName; // also the name of the program's own drawing in the resources
};

const IconChoice kChoices[] = {
    {"back01", "go-first"},
    {"back02", "go-previous"},
    {"ir", "go-jump"},
    {"for01", "go-next"},
    {"for02", "go-last"},
    {"acerca", "zoom-in"},
    {"aleja", "zoom-out"},
    {"findtext", "edit-find"},
    {"findagain", "go-down-search"},
    {"imprime", "document-print"},
    {"printsetup", "document-page-setup"},
    {"sendbymail", "mail-send"},
    {"abrir", "document-open"},
    {"salvar", "document-save"},
    {"exportar", "document-export"},
    {"recordkey", "media-record"},
    {"playsound", "media-playback-start"},
    {"stopplaying", "media-playback-stop"},
    {"config", "preferences-system"},
    {"edit", "accessories-text-editor"},
    {"columns", "view-grid"},
    {"salir", "application-exit"},
    {"about", "help-about"},
};

} // namespace

QIcon ToolbarIcon(const QString& key) {
    for (const auto& choice : kChoices) {
        if (key != QLatin1String(choice.key))
            continue;
        const QString name = QLatin1String(choice.themeName);
        return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
    }
    return {};
}

} // namespace tyx
