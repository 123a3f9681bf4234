/*
 * Keeps the text state of a Surface and measures text with Qt fonts laid out at 2048 pixels, then
 * converts to twips by the font size. Changing the family or a style drops the cached layout font,
 * and layoutFont rebuilds it on next use; a size change only alters the scale. In fixed-pitch
 * fonts, characters below U+0300 are measured glyph by glyph from a per-font cache. Other text
 * uses Qt's shaped metrics.
 */
#include "platform/font_surface.h"

#include <QFontInfo>
#include <mutex>

namespace tyx {

namespace {

constexpr double kTwipsPerPoint = 20;

// Reports name the fonts of the other desktop; their metric-compatible Liberation twins take their place.
void InstallFontSubstitutions() {
    // call_once installs the substitutions once for the process, however many surfaces are made,
    // and before this surface first sets its family.
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution("arial", "Liberation Sans");
        QFont::insertSubstitution("times new roman", "Liberation Serif");
        QFont::insertSubstitution("courier new", "Liberation Mono");
    });
}

} // namespace

FontSurface::FontSurface() {
    InstallFontSubstitutions();
    m_font.setFamily("arial");
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

bool FontSurface::setFontName(const std::string& name) {
    if (name.empty())
        return false;
    const QString family = decoded(name);
    // An unchanged family keeps the cached layout, so setting the same font again costs nothing.
    if (family != m_font.family()) {
        m_font.setFamily(family);
        fontChanged();
    }
    return true;
}

bool FontSurface::setFontSize(double points) {
    // Written negated so that NaN fails too. No new layout is needed, since the size enters only
    // through twipsPerLayoutPixel.
    if (!(points > 0 && points <= 4096))
        return false;
    m_fontPoints = points;
    return true;
}

bool FontSurface::setFontBold(bool on) {
    return setStyle<&QFont::bold, &QFont::setBold>(on);
}

bool FontSurface::setFontItalic(bool on) {
    return setStyle<&QFont::italic, &QFont::setItalic>(on);
}

bool FontSurface::setFontUnderline(bool on) {
    return setStyle<&QFont::underline, &QFont::setUnderline>(on);
}

bool FontSurface::setFontStrikethrough(bool on) {
    return setStyle<&QFont::strikeOut, &QFont::setStrikeOut>(on);
}

template <bool (QFont::*Get)() const, void (QFont::*Set)(bool)> bool FontSurface::setStyle(bool on) {
    if ((m_font.*Get)() != on) {
        (m_font.*Set)(on);
        fontChanged();
    }
    return true;
}

bool FontSurface::setDrawWidth(int pixels) {
    if (pixels < 1 || pixels > 32767)
        return false;
    m_width = pixels;
    return true;
}

void FontSurface::moveTo(double x, double y) {
    m_x = x;
    m_y = y;
}

// Fonts are laid out at one large pixel size and scaled to the size asked for: Qt's font engines work
// in whole pixels, which at screen sizes would make widths jump with the zoom and differ from the
// widths the report was written for. At 2048 pixels a TrueType font unit is one pixel.
FontSurface::LayoutFont& FontSurface::layoutFont() {
    if (!m_layout) {
        QFont font = drawableFont(m_font);
        font.setPixelSize(kLayoutPixels);
        m_layout.emplace(LayoutFont{font, QFontMetricsF(font), std::nullopt, std::nullopt, {}});
        // Only fixed-pitch fonts get the raw font and a 768-entry glyph cache; for other fonts
        // glyphs stays empty.
        if (QFontInfo(font).fixedPitch()) {
            QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid()) {
                m_layout->raw = raw;
                m_layout->glyphs.resize(kCombiningMarks);
            }
        }
    }
    return *m_layout;
}

double FontSurface::twipsPerLayoutPixel() const {
    // For example, 12 points is 240 twips, so each layout pixel is 240 / 2048 = 0.117 twips, and a
    // 1229-pixel advance measures 144 twips.
    return m_fontPoints * kTwipsPerPoint / kLayoutPixels;
}

// Characters below the combining marks with a glyph of their own need no shaping in a fixed-pitch font.
const FontSurface::LayoutFont::Glyph* FontSurface::lookUpGlyph(LayoutFont& layout, char16_t code) {
    // Control characters and those from U+0300 on are shaped. Callers check layout.raw first,
    // because glyphs is sized only when raw is set.
    if (!layout.raw || code < 0x20 || code >= kCombiningMarks)
        return nullptr;
    LayoutFont::Glyph& glyph = layout.glyphs[code];
    if (glyph.index == 0) {
        const QList<quint32> index = layout.raw->glyphIndexesForString(QString(QChar(code)));
        // A character that maps to several glyphs or to glyph 0 is left to shaping. Its entry
        // stays 0, so it is looked up again next time.
        if (index.size() != 1 || index[0] == 0)
            return nullptr;
        const QList<QPointF> advance = layout.raw->advancesForGlyphIndexes(
            index, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        glyph = {index[0], advance[0].x()};
    }
    return &glyph;
}

bool FontSurface::layOutGlyphs(const QString& text, GlyphRun& run) {
    LayoutFont& layout = layoutFont();
    if (!layout.raw)
        return false;
    const bool keepSpaces = m_font.underline() || m_font.strikeOut();
    run.indexes.reserve(text.size());
    run.positions.reserve(text.size());
    run.width = 0;
    // One character that needs shaping fails the whole run; the glyphs appended before it stay in
    // run.
    for (const QChar c : text) {
        const LayoutFont::Glyph* glyph = fixedPitchGlyph(layout, c.unicode());
        if (!glyph)
            return false;
        if (c != u' ' || keepSpaces) {
            run.indexes.append(glyph->index);
            run.positions.append(QPointF(run.width, 0));
        }
        run.width += glyph->advance;
    }
    return true;
}

std::optional<double> FontSurface::fixedPitchWidth(const QString& text) {
    LayoutFont& layout = layoutFont();
    if (!layout.raw)
        return std::nullopt;
    double width = 0;
    for (const QChar c : text) {
        const LayoutFont::Glyph* glyph = fixedPitchGlyph(layout, c.unicode());
        if (!glyph)
            return std::nullopt;
        width += glyph->advance;
    }
    return width;
}

double FontSurface::layoutWidth(const QString& text) {
    if (const auto width = fixedPitchWidth(text))
        return *width;
    // horizontalAdvance shapes the text, so kerning and ligatures count in the width.
    return layoutFont().metrics.horizontalAdvance(text);
}

double FontSurface::textWidth(const std::string& text) {
    return layoutWidth(decoded(text)) * twipsPerLayoutPixel();
}

double FontSurface::textHeight(const std::string&) {
    // The font's line height, the same whatever the text.
    return layoutFont().metrics.height() * twipsPerLayoutPixel();
}

} // namespace tyx
