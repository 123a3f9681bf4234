#pragma once

#include "render/surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QPaintDevice;
class QPainter;

namespace tyx {

// The Surface drawn with QPainter on a paint device: the viewer's page image, a printer or a PDF file.
// Twips map to device units by one factor (1/15 on a 96-dpi image; the renderer applies the zoom
// itself). Text is laid out once at a large size and drawn scaled, so its width in twips is the same on
// every device and at every zoom, and what is measured is what is drawn. Pen, font, colour and line settings
// outlive a begin()/end() pair, as they outlive a page.
class QPainterSurface final : public Surface {
public:
    QPainterSurface();
    ~QPainterSurface() override;
    QPainterSurface(const QPainterSurface&) = delete;
    QPainterSurface& operator=(const QPainterSurface&) = delete;

    // Device units per twip for device: its logical resolution divided by 1440.
    static double unitsPerTwip(const QPaintDevice& device);

    // Starts drawing on device, with unitsPerTwip device units per twip; false when the device cannot be
    // painted on. The device must outlive end().
    bool begin(QPaintDevice& device, double unitsPerTwip);
    // Finishes drawing on the device.
    void end();
    // Surface point (0, 0) lies x twips right of and y twips below the device's top-left corner.
    void setOrigin(double x, double y);

    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }

    // An empty name is refused; any other is looked up through fontconfig ("arial": Liberation Sans).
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
    void printText(const std::string& text) override;

    bool line(double x1, double y1, double x2, double y2) override;
    bool box(double x1, double y1, double x2, double y2) override;
    bool filledBox(double x1, double y1, double x2, double y2) override;
    bool circle(double x, double y, double radius) override;
    // PNG, JPEG, BMP or GIF, scaled into the rectangle.
    bool paintPicture(const std::string& file, double x, double y, double width, double height) override;

private:
    // What one font state (family and style) needs for laying out text, built on first use after a
    // change: Qt builds a font engine lookup and a metrics object per call otherwise.
    struct LayoutFont {
        QFont font;
        QFontMetricsF metrics;
        // Set for fixed-pitch fonts: their text is laid out glyph by glyph from the cache below
        // instead of being shaped per run (they have no kerning or ligatures to shape).
        std::optional<QRawFont> raw;
        std::optional<QRawFont> drawn; // raw at the pixel size last drawn
        struct Glyph {
            quint32 index;
            double advance;
        };
        std::unordered_map<char16_t, Glyph> glyphs;
    };
    LayoutFont& layoutFont();
    // The run laid out glyph by glyph with its width in layout pixels; false when the font or the text
    // needs shaping.
    bool layOutGlyphs(const QString& text, QList<quint32>& indexes, QList<QPointF>& positions, double& width);
    double layoutWidth(const QString& text);
    void drawShaped(const QString& text, double scale);
    void drawGlyphs(const QList<quint32>& indexes, const QList<QPointF>& positions, double scale);
    // Twips of the font's size per pixel of the layout font.
    double twipsPerLayoutPixel() const;
    QPointF toDevice(double x, double y) const;
    // True while painting and when every device coordinate of the points is within the device's range.
    bool canDraw(std::initializer_list<double> xs, std::initializer_list<double> ys) const;
    QPen currentPen() const;
    void moveTo(double x, double y);

    std::unique_ptr<QPainter> m_painter;
    QPaintDevice* m_device = nullptr;
    double m_unitsPerTwip = 1.0 / 15;
    double m_originX = 0;
    double m_originY = 0;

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
