/*
 * Draws a report surface with QPainter on a paint device, mapping twips to device units by adding
 * the origin and multiplying by one factor. begin() opens the painter that all drawing needs;
 * end() closes it, and both begin() and the destructor call it, so only one device is painted at a
 * time. Each drawing call first asks canDraw() whether a painter is open and every coordinate fits
 * the device limit, and returns false when not. Text is laid out in layout pixels by the
 * FontSurface base and scaled to device units; shapes take colour, width and style from the base's
 * settings.
 */
#include "platform/qpainter_surface.h"

#include "common/files.h"
#include "platform/qt_text.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace tyx {

namespace {

// Device coordinates beyond this are refused: report values that large are mistakes, and Qt's
// rasterizer works in fixed point.
constexpr double kDeviceLimit = 1e7;

QColor ToQColor(Color color) {
    return QColor(color.red, color.green, color.blue);
}

} // namespace

QPainterSurface::QPainterSurface() = default;

QPainterSurface::~QPainterSurface() {
    end();
}

// On a 96-dpi device this gives 96 / 1440 = 1/15 unit per twip, so 15 twips make one pixel.
double QPainterSurface::unitsPerTwip(const QPaintDevice& device) {
    return device.logicalDpiX() / 1440.0;
}

bool QPainterSurface::begin(QPaintDevice& device, double unitsPerTwip) {
    // Ending any earlier painter first lets begin() move to another device; if the new painter
    // fails to begin, m_painter stays empty and canDraw() refuses every drawing call.
    end();
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&device))
        return false;
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Gaps in dotted lines and behind text are left unpainted.
    painter->setBackgroundMode(Qt::TransparentMode);
    m_painter = std::move(painter);
    m_device = &device;
    m_unitsPerTwip = unitsPerTwip;
    return true;
}

void QPainterSurface::end() {
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_device = nullptr;
}

void QPainterSurface::setOrigin(double x, double y) {
    m_originX = x;
    m_originY = y;
}

void QPainterSurface::drawShaped(const QString& text, double scale) {
    const LayoutFont& layout = layoutFont();
    // The transform is scaled so the font, sized in layout pixels, draws at device size; save()
    // and restore() keep that scale from reaching later calls. The text is placed one ascent down
    // because the current point is the top of the line.
    m_painter->save();
    m_painter->translate(toDevice(currentX(), currentY()));
    m_painter->scale(scale, scale);
    m_painter->setFont(layout.font);
    m_painter->setPen(ToQColor(foreColor()));
    m_painter->drawText(QPointF(0, layout.metrics.ascent()), text);
    m_painter->restore();
}

// Drawn at the device's own size rather than through a scaled transform: the painter keeps its state.
void QPainterSurface::drawGlyphs(const GlyphRun& glyphs, double scale) {
    LayoutFont& layout = layoutFont();
    const double pixels = kLayoutPixels * scale;
    // The scaled raw font is kept on the layout font and rebuilt only when the device pixel size
    // changes, for instance after the scale changes.
    if (!layout.drawn || layout.drawn->pixelSize() != pixels) {
        layout.drawn = *layout.raw;
        layout.drawn->setPixelSize(pixels);
    }
    const QPointF origin = toDevice(currentX(), currentY()) + QPointF(0, layout.metrics.ascent() * scale);
    QList<QPointF> placed;
    placed.reserve(glyphs.positions.size());
    for (const QPointF& position : glyphs.positions)
        placed.append(position * scale);
    QGlyphRun run;
    run.setRawFont(*layout.drawn);
    run.setGlyphIndexes(glyphs.indexes);
    run.setPositions(placed);
    run.setUnderline(askedFont().underline());
    run.setStrikeOut(askedFont().strikeOut());
    m_painter->setPen(ToQColor(foreColor()));
    m_painter->drawGlyphRun(origin, run);
}

void QPainterSurface::printText(const std::string& text) {
    // The current x advances by the text's width even when nothing is drawn (empty text, no
    // painter, or a point out of range), so later text still lands where it belongs.
    const QString drawn = decoded(text);
    GlyphRun run;
    const bool glyphs = layOutGlyphs(drawn, run);
    const double width = glyphs ? run.width : layoutFont().metrics.horizontalAdvance(drawn);
    if (!drawn.isEmpty() && canDraw({currentX()}, {currentY()})) {
        // Device units per layout pixel: with 15 twips per layout pixel and 1/15 unit per twip,
        // the scale is 1.
        const double scale = twipsPerLayoutPixel() * m_unitsPerTwip;
        if (!glyphs)
            drawShaped(drawn, scale);
        else if (!run.indexes.isEmpty())
            drawGlyphs(run, scale);
    }
    setCurrentX(currentX() + width * twipsPerLayoutPixel());
}

QPointF QPainterSurface::toDevice(double x, double y) const {
    return QPointF((x + m_originX) * m_unitsPerTwip, (y + m_originY) * m_unitsPerTwip);
}

bool QPainterSurface::canDraw(std::initializer_list<double> xs, std::initializer_list<double> ys) const {
    if (!m_painter)
        return false;
    // The negated comparison also refuses NaN. At 1/15 unit per twip, x = 200000000 twips gives
    // about 13.3 million units, above the limit, so nothing is drawn.
    for (const double x : xs)
        if (!(std::abs((x + m_originX) * m_unitsPerTwip) <= kDeviceLimit))
            return false;
    for (const double y : ys)
        if (!(std::abs((y + m_originY) * m_unitsPerTwip) <= kDeviceLimit))
            return false;
    return true;
}

QPen QPainterSurface::currentPen() const {
    // Flat caps and miter joins make line ends stop at their endpoints and box corners square.
    QPen pen(ToQColor(foreColor()), drawWidth(), drawStyle() == DrawStyle::Dot ? Qt::DotLine : Qt::SolidLine,
             Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

bool QPainterSurface::line(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    m_painter->setPen(currentPen());
    m_painter->drawLine(toDevice(x1, y1), toDevice(x2, y2));
    moveTo(x2, y2);
    return true;
}

bool QPainterSurface::box(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    m_painter->setPen(currentPen());
    m_painter->setBrush(Qt::NoBrush);
    // normalized() gives a positive size when x2 < x1 or y2 < y1.
    m_painter->drawRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized());
    moveTo(x2, y2);
    return true;
}

bool QPainterSurface::filledBox(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    // fillRect uses no pen, so the box is filled in the fore colour with no outline.
    m_painter->fillRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized(), ToQColor(foreColor()));
    moveTo(x2, y2);
    return true;
}

bool QPainterSurface::circle(double x, double y, double radius) {
    if (!canDraw({x - radius, x + radius}, {y - radius, y + radius}))
        return false;
    m_painter->setPen(currentPen());
    m_painter->setBrush(Qt::NoBrush);
    // A negative radius draws the same circle as its absolute value.
    const double deviceRadius = std::abs(radius) * m_unitsPerTwip;
    m_painter->drawEllipse(toDevice(x, y), deviceRadius, deviceRadius);
    moveTo(x, y);
    return true;
}

bool QPainterSurface::paintPicture(const std::string& file, double x, double y, double width, double height) {
    if (!canDraw({x, x + width}, {y, y + height}))
        return false;
    // Read through a regular-file open: a picture name must never make drawing wait on a FIFO.
    const auto bytes = ReadFileBytes(file);
    if (!bytes)
        return false;
    // fromRawData wraps the bytes without copying them; decoding completes inside fromData while
    // bytes is still alive.
    const QImage image =
        QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
    // An unrecognised or damaged picture gives a null image.
    if (image.isNull())
        return false;
    // The image is stretched to the rectangle; unlike the shapes, the current point does not move.
    m_painter->drawImage(QRectF(toDevice(x, y), toDevice(x + width, y + height)), image);
    return true;
}

} // namespace tyx
