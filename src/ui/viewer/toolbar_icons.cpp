#include "ui/viewer/toolbar_icons.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>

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

// The ink of the program's drawings; their blue and red accents read on light and dark alike.
constexpr const char* kDrawnInk = "#3b4654";
// The sizes a toolbar asks for, with room for a screen of twice the pixels.
constexpr int kDrawnSizes[] = {16, 22, 24, 32, 48, 64};

// The program's drawing of name with its ink in the palette's text colour, so that it stays visible on
// a dark palette as on a light one.
QIcon DrawnIcon(const QString& name) {
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace(kDrawnInk, QGuiApplication::palette().color(QPalette::WindowText).name().toLatin1());
    QIcon icon;
    for (const int size : kDrawnSizes) {
        QBuffer buffer(&svg);
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(QSize(size, size));
        if (const QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

QIcon ToolbarIcon(const QString& key) {
    for (const auto& choice : kChoices) {
        if (key != QLatin1String(choice.key))
            continue;
        const QString name = QLatin1String(choice.themeName);
        return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : DrawnIcon(name);
    }
    return {};
}

} // namespace tyx
