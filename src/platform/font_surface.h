#pragma once

#include "platform/qt_text.h"
#include "render/surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

// The pen, font, colour and line state of a Surface, and its text laid out with Qt's fonts. Text is laid
// out once at a large size and drawn scaled, so its width in twips is the same on every device and at
// every zoom, and what is measured is what is drawn. The surfaces that draw (an image, a PDF file)
// derive from it and add the drawing.
class FontSurface : public Surface {
public:
    FontSurface();

    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }

    // An empty name is refused; any other is looked up through fontconfig ("arial": Liberation Sans). The
    // text's layout is built again only when the font changes.
    bool setFontName(const std::string& name) override;
    // Sizes above 0 and up to 4096 points.
    bool setFontSize(double points) override;
    bool setFontBold(bool on) override;
    bool setFontItalic(bool on) override;
    bool setFontUnderline(bool on) override;
    bool setFontStrikethrough(bool on) override;

    Color foreColor() const override { return m_color; }
    void setForeColor(Color color) override { m_color = color; }
    int drawWidth() const override { return m_width; }
    // Widths from 1 to 32767 device pixels.
    bool setDrawWidth(int pixels) override;
    void setDrawStyle(DrawStyle style) override { m_style = style; }
    void setTextEncoding(TextEncoding encoding) override { m_encoding = encoding; }

    double textWidth(const std::string& text) override;
    double textHeight(const std::string& text) override;

protected:
    // Text laid out glyph by glyph in one font, positions in layout pixels from the run's start.
    struct GlyphRun {
        QList<quint32> indexes;
        QList<QPointF> positions;
        double width = 0;
    };
    // The laid-out font of the current state, built on first use after a change: Qt builds a font engine
    // lookup and a metrics object per call otherwise.
    struct LayoutFont {
        QFont font;
        QFontMetricsF metrics;
        // Set for fixed-pitch fonts: their text is laid out glyph by glyph from the cache below
        // instead of being shaped per run (they have no kerning or ligatures to shape).
        std::optional<QRawFont> raw;
        std::optional<QRawFont> drawn; // raw at the pixel size last drawn
        struct Glyph {
            quint32 index = 0; // 0 until looked up
            double advance = 0;
        };
        std::vector<Glyph> glyphs; // by character, below the combining marks
    };
    static constexpr int kLayoutPixels = 2048;
    // Characters from here on may combine with others: their text is shaped.
    static constexpr char16_t kCombiningMarks = 0x300;

    LayoutFont& layoutFont();
    // The font asked for by the report; a derived surface may draw another in its place.
    virtual QFont drawableFont(const QFont& asked) { return asked; }
    // The glyph of code in layout, the fixed-pitch layout font, looked up once; nullptr when the
    // character needs shaping.
    const LayoutFont::Glyph* fixedPitchGlyph(LayoutFont& layout, char16_t code) {
        if (code >= 0x20 && code < kCombiningMarks && layout.glyphs[code].index != 0)
            return &layout.glyphs[code];
        return lookUpGlyph(layout, code);
    }
    // The text laid out glyph by glyph; false when the font or the text needs shaping. Spaces only move
    // the pen unless a line is drawn under them.
    bool layOutGlyphs(const QString& text, GlyphRun& run);
    // The width in layout pixels of text in a fixed-pitch font; nullopt when the font or the text needs
    // shaping.
    std::optional<double> fixedPitchWidth(const QString& text);
    double layoutWidth(const QString& text);
    // Twips of the font's size per pixel of the layout font.
    double twipsPerLayoutPixel() const;
    QString decoded(const std::string& text) const { return DecodeReportText(text, m_encoding); }
    const QFont& askedFont() const { return m_font; }
    double fontPoints() const { return m_fontPoints; }
    DrawStyle drawStyle() const { return m_style; }
    void moveTo(double x, double y);

private:
    const LayoutFont::Glyph* lookUpGlyph(LayoutFont& layout, char16_t code);
    // Sets a style of the font on or off; its layout is built again only when it changes.
    template <bool (QFont::*Get)() const, void (QFont::*Set)(bool)> bool setStyle(bool on);
    void fontChanged() { m_layout.reset(); }

    double m_x = 0;
    double m_y = 0;
    QFont m_font;                       // family and style; the size is m_fontPoints
    std::optional<LayoutFont> m_layout; // for m_font; reset by every change of it
    double m_fontPoints = 8;
    Color m_color;
    int m_width = 1;
    DrawStyle m_style = DrawStyle::Solid;
    TextEncoding m_encoding = TextEncoding::Utf8;
};

} // namespace tyx
