#pragma once

#include "platform/font_surface.h"

#include <QPen>
#include <QPointF>
#include <initializer_list>
#include <memory>
#include <string>

class QPaintDevice;
class QPainter;

namespace tyx {

// The Surface drawn with QPainter on a paint device: the viewer's page image or a picture of a page.
// Twips map to device units by one factor (1/15 on a 96-dpi image; the renderer applies the zoom
// itself). Pen, font, colour and line settings outlive a begin()/end() pair, as they outlive a page.
class QPainterSurface final : public FontSurface {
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

    void printText(const std::string& text) override;

    bool line(double x1, double y1, double x2, double y2) override;
    bool box(double x1, double y1, double x2, double y2) override;
    bool filledBox(double x1, double y1, double x2, double y2) override;
    bool circle(double x, double y, double radius) override;
    // PNG, JPEG, BMP or GIF, scaled into the rectangle.
    bool paintPicture(const std::string& file, double x, double y, double width, double height) override;

private:
    void drawShaped(const QString& text, double scale);
    void drawGlyphs(const GlyphRun& run, double scale);
    QPointF toDevice(double x, double y) const;
    // True while painting and when every device coordinate of the points is within the device's range.
    bool canDraw(std::initializer_list<double> xs, std::initializer_list<double> ys) const;
    QPen currentPen() const;

    std::unique_ptr<QPainter> m_painter;
    QPaintDevice* m_device = nullptr;
    double m_unitsPerTwip = 1.0 / 15;
    double m_originX = 0;
    double m_originY = 0;
};

} // namespace tyx
