/*
 * Picks an icon for each toolbar key from a fixed table, trying three sources in order: the
 * desktop theme, the widget style's standard pixmap, and a small text glyph painted on a
 * transparent square. A key missing from the table gives a null icon.
 */
#include "viewer/toolbar_icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace tyx {

namespace {

struct IconChoice {
    const char* key;
    const char* themeName;
    QStyle::StandardPixmap standard; // SP_CustomBase: none fits
    const char* glyph;
};

// SP_CustomBase names no real standard pixmap, so the table uses it to mean that no standard icon
// fits.
constexpr QStyle::StandardPixmap kNone = QStyle::SP_CustomBase;

// Entries marked kNone depend on their glyph, the last fallback; entries with a standard pixmap
// leave the glyph empty.
const IconChoice kChoices[] = {
    {"back01", "go-first", QStyle::SP_MediaSkipBackward, ""},
    {"back02", "go-previous", QStyle::SP_ArrowBack, ""},
    {"ir", "go-jump", kNone, "#"},
    {"for01", "go-next", QStyle::SP_ArrowForward, ""},
    {"for02", "go-last", QStyle::SP_MediaSkipForward, ""},
    {"acerca", "zoom-in", kNone, "+"},
    {"aleja", "zoom-out", kNone, "\u2212"},
    {"findtext", "edit-find", kNone, "?"},
    {"findagain", "go-down-search", kNone, "?\u2193"},
    {"imprime", "document-print", kNone, "P"},
    {"printsetup", "document-print-preview", kNone, "P\u2026"},
    {"sendbymail", "mail-send", kNone, "@"},
    {"abrir", "document-open", QStyle::SP_DialogOpenButton, ""},
    {"salvar", "document-save", QStyle::SP_DialogSaveButton, ""},
    {"exportar", "document-export", kNone, "T"},
    {"recordkey", "media-record", kNone, "\u25cf"},
    {"playsound", "media-playback-start", QStyle::SP_MediaPlay, ""},
    {"stopplaying", "media-playback-stop", QStyle::SP_MediaStop, ""},
    {"config", "preferences-system", kNone, "\u2699"},
    {"edit", "accessories-text-editor", kNone, "E"},
    {"columns", "view-grid", kNone, "|||"},
    {"salir", "application-exit", QStyle::SP_DialogCloseButton, ""},
    {"about", "help-about", QStyle::SP_MessageBoxInformation, ""},
};

QIcon GlyphIcon(const QString& glyph) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 60, 110));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // Glyphs of one or two characters get a 22 px font; longer ones, such as the three-character
    // "|||", shrink to 14 px so they fit the 32 px square.
    font.setPixelSize(glyph.size() > 2 ? 14 : 22);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

} // namespace

QIcon ToolbarIcon(const QString& key, const QStyle* style) {
    for (const auto& choice : kChoices) {
        if (key != QLatin1String(choice.key))
            continue;
        const QIcon themed = QIcon::fromTheme(QLatin1String(choice.themeName));
        if (!themed.isNull())
            return themed;
        // style is used only when the theme has no icon and the entry names a standard pixmap, so
        // only then must it be non-null.
        if (choice.standard != kNone)
            return style->standardIcon(choice.standard);
        return GlyphIcon(QString::fromUtf8(choice.glyph));
    }
    return {};
}

} // namespace tyx
