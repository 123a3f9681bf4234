#include "platform/qpainter_surface.h"

#include "common/files.h"
#include "platform/qt_text.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace tyx {

namespace {

// Device coordinates beyond this are refused: report values that large are mistakes, and Qt's
// rasterizer works in fixed point.
constexpr double kDeviceLimit = 1e7;
constexpr double kTwipsPerPoint = 20;
constexpr int kLayoutPixels = 2048;

// Reports name the fonts of the other desktop; their metric-compatible Liberation twins take their place.
void InstallFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution("arial", "Liberation Sans");
        QFont::insertSubstitution("times new roman", "Liberation Serif");
        QFont::insertSubstitution("courier new", "Liberation Mono");
    });
}

QColor ToQColor(Color color) {
    return QColor(color.red, color.green, color.blue);
}

} // namespace

QPainterSurface::QPainterSurface() {
    InstallFontSubstitutions();
    m_font.setFamily("arial");
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

QPainterSurface::~QPainterSurface() {
    end();
}

double QPainterSurface::unitsPerTwip(const QPaintDevice& device) {
    return device.logicalDpiX() / 1440.0;
}

bool QPainterSurface::begin(QPaintDevice& device, double unitsPerTwip) {
    end();
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&device))
        return false;
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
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

bool QPainterSurface::setFontName(const std::string& name) {
    if (name.empty())
        return false;
    m_font.setFamily(DecodeReportText(name, m_encoding));
    m_layout.reset();
    return true;
}

bool QPainterSurface::setFontSize(double points) {
    if (!(points > 0 && points <= 4096))
        return false;
    m_fontPoints = points;
    return true;
}

bool QPainterSurface::setFontBold(bool on) {
    m_font.setBold(on);
    m_layout.reset();
    return true;
}

bool QPainterSurface::setFontItalic(bool on) {
    m_font.setItalic(on);
    m_layout.reset();
    return true;
}

bool QPainterSurface::setFontUnderline(bool on) {
    m_font.setUnderline(on);
    m_layout.reset();
    return true;
}

bool QPainterSurface::setFontStrikethrough(bool on) {
    m_font.setStrikeOut(on);
    m_layout.reset();
    return true;
}

bool QPainterSurface::setDrawWidth(int pixels) {
    if (pixels < 1 || pixels > 32767)
        return false;
    m_width = pixels;
    return true;
}

// Fonts are laid out at one large pixel size and scaled to the size asked for: Qt's font engines work
// in whole pixels, which at screen sizes would make widths jump with the zoom and differ from the
// widths the report was written for. At 2048 pixels a TrueType font unit is one pixel.
QPainterSurface::LayoutFont& QPainterSurface::layoutFont() {
    if (!m_layout) {
        QFont font = m_font;
        font.setPixelSize(kLayoutPixels);
        m_layout.emplace(LayoutFont{font, QFontMetricsF(font), std::nullopt, std::nullopt, {}});
        if (QFontInfo(font).fixedPitch()) {
            QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid())
                m_layout->raw = raw;
        }
    }
    return *m_layout;
}

double QPainterSurface::twipsPerLayoutPixel() const {
    return m_fontPoints * kTwipsPerPoint / kLayoutPixels;
}

// Characters below the combining marks with a glyph of their own need no shaping in a fixed-pitch font.
bool QPainterSurface::layOutGlyphs(const QString& text, QList<quint32>& indexes, QList<QPointF>& positions,
                                   double& width) {
    LayoutFont& layout = layoutFont();
    if (!layout.raw)
        return false;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    width = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || code >= 0x300)
            return false;
        auto found = layout.glyphs.find(code);
        if (found == layout.glyphs.end()) {
            const QList<quint32> index = layout.raw->glyphIndexesForString(QString(c));
            if (index.size() != 1 || index[0] == 0)
                return false;
            const QList<QPointF> advance = layout.raw->advancesForGlyphIndexes(
                index, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
            found = layout.glyphs.emplace(code, LayoutFont::Glyph{index[0], advance[0].x()}).first;
        }
        // Spaces only move the pen (which keeps a PDF's text short), unless a line is drawn under them.
        if (code != u' ' || m_font.underline() || m_font.strikeOut()) {
            indexes.append(found->second.index);
            positions.append(QPointF(width, 0));
        }
        width += found->second.advance;
    }
    return true;
}

double QPainterSurface::layoutWidth(const QString& text) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    double width = 0;
    if (layOutGlyphs(text, indexes, positions, width))
        return width;
    return layoutFont().metrics.horizontalAdvance(text);
}

double QPainterSurface::textWidth(const std::string& text) {
    return layoutWidth(DecodeReportText(text, m_encoding)) * twipsPerLayoutPixel();
}

double QPainterSurface::textHeight(const std::string&) {
    return layoutFont().metrics.height() * twipsPerLayoutPixel();
}

void QPainterSurface::drawShaped(const QString& text, double scale) {
    const LayoutFont& layout = layoutFont();
    m_painter->save();
    m_painter->translate(toDevice(m_x, m_y));
    m_painter->scale(scale, scale);
    m_painter->setFont(layout.font);
    m_painter->setPen(ToQColor(m_color));
    m_painter->drawText(QPointF(0, layout.metrics.ascent()), text);
    m_painter->restore();
}

// Drawn at the device's own size rather than through a scaled transform: the painter keeps its state,
// and a PDF gets short numbers for its glyph positions.
void QPainterSurface::drawGlyphs(const QList<quint32>& indexes, const QList<QPointF>& positions,
                                 double scale) {
    LayoutFont& layout = layoutFont();
    const double pixels = kLayoutPixels * scale;
    if (!layout.drawn || layout.drawn->pixelSize() != pixels) {
        layout.drawn = *layout.raw;
        layout.drawn->setPixelSize(pixels);
    }
    const QPointF origin = toDevice(m_x, m_y) + QPointF(0, layout.metrics.ascent() * scale);
    QList<QPointF> placed;
    placed.reserve(positions.size());
    for (const QPointF& position : positions)
        placed.append(position * scale);
    QGlyphRun run;
    run.setRawFont(*layout.drawn);
    run.setGlyphIndexes(indexes);
    run.setPositions(placed);
    run.setUnderline(m_font.underline());
    run.setStrikeOut(m_font.strikeOut());
    m_painter->setPen(ToQColor(m_color));
    m_painter->drawGlyphRun(origin, run);
}

void QPainterSurface::printText(const std::string& text) {
    const QString drawn = DecodeReportText(text, m_encoding);
    QList<quint32> indexes;
    QList<QPointF> positions;
    double width = 0;
    const bool glyphs = layOutGlyphs(drawn, indexes, positions, width);
    if (!glyphs)
        width = layoutFont().metrics.horizontalAdvance(drawn);
    if (!drawn.isEmpty() && canDraw({m_x}, {m_y})) {
        const double scale = twipsPerLayoutPixel() * m_unitsPerTwip;
        if (!glyphs)
            drawShaped(drawn, scale);
        else if (!indexes.isEmpty())
            drawGlyphs(indexes, positions, scale);
    }
    m_x += width * twipsPerLayoutPixel();
}

QPointF QPainterSurface::toDevice(double x, double y) const {
    return QPointF((x + m_originX) * m_unitsPerTwip, (y + m_originY) * m_unitsPerTwip);
}

bool QPainterSurface::canDraw(std::initializer_list<double> xs, std::initializer_list<double> ys) const {
    if (!m_painter)
        return false;
    for (const double x : xs)
        if (!(std::abs((x + m_originX) * m_unitsPerTwip) <= kDeviceLimit))
            return false;
    for (const double y : ys)
        if (!(std::abs((y + m_originY) * m_unitsPerTwip) <= kDeviceLimit))
            return false;
    return true;
}

QPen QPainterSurface::currentPen() const {
    QPen pen(ToQColor(m_color), m_width, m_style == DrawStyle::Dot ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    return pen;
}

void QPainterSurface::moveTo(double x, double y) {
    m_x = x;
    m_y = y;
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
    m_painter->drawRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized());
    moveTo(x2, y2);
    return true;
}

bool QPainterSurface::filledBox(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    m_painter->fillRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized(), ToQColor(m_color));
    moveTo(x2, y2);
    return true;
}

bool QPainterSurface::circle(double x, double y, double radius) {
    if (!canDraw({x - radius, x + radius}, {y - radius, y + radius}))
        return false;
    m_painter->setPen(currentPen());
    m_painter->setBrush(Qt::NoBrush);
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
    const QImage image =
        QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
    if (image.isNull())
        return false;
    m_painter->drawImage(QRectF(toDevice(x, y), toDevice(x + width, y + height)), image);
    return true;
}

} // namespace tyx
