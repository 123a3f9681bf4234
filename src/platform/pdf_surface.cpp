#include "platform/pdf_surface.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tyx {

namespace {

constexpr double kTwipsPerPoint = 20;
// Line widths are pixels of a 1200-dpi page.
constexpr double kPointsPerPixel = 72.0 / 1200;
constexpr double kPixelsPerTwip = 1200.0 / 1440;
// Coordinates beyond this many pixels are refused, as a printer's page refuses them: report values that
// large are mistakes.
constexpr double kDeviceLimit = 1e7;
// Bézier control distance of a quarter circle, as a share of its radius.
constexpr double kQuarterCircle = 0.5522847498;
const QString kFallbackFamily = QStringLiteral("sans-serif");

// A colour as the red, green and blue operands of PDF's colour operators.
std::string ColorOperands(Color color) {
    return PdfNumber(color.red / 255.0) + " " + PdfNumber(color.green / 255.0) + " " +
           PdfNumber(color.blue / 255.0);
}

} // namespace

struct PdfSurface::Document {
    Document(const PdfPaper& paper, PdfObjectWriter::Sink sink, const QString& title)
        : paper(paper), writer(std::move(sink)), title(title) {}

    PdfPaper paper;
    PdfObjectWriter writer;
    PdfFontSet fonts;
    PdfImageSet images;
    QString title;
    int pagesObject = writer.reserve();
    int resourcesObject = writer.reserve();
    std::vector<int> pages;
    // The font drawn last and its index, so that a page of text looks its font up once.
    std::optional<QRawFont> lastFont;
    int lastFontIndex = -1;
};

PdfSurface::PdfSurface() = default;

PdfSurface::~PdfSurface() = default;

void PdfSurface::begin(const PdfPaper& paper, PdfObjectWriter::Sink sink, const QString& title) {
    m_document = std::make_unique<Document>(paper, std::move(sink), title);
    m_content.clear();
    resetPageState();
}

void PdfSurface::abandon() {
    m_document.reset();
    m_content.clear();
}

void PdfSurface::newPage() {
    finishPage();
    resetPageState();
}

// A page's content starts in the default graphics state.
void PdfSurface::resetPageState() {
    m_inText = false;
    m_lineX = m_lineY = m_leading = 0;
    m_textFont = -1;
    m_textSize = 0;
    m_fill.reset();
    m_stroke.reset();
    m_strokeWidth = 0;
    m_strokeStyle.reset();
}

void PdfSurface::finishPage() {
    endText();
    Document& document = *m_document;
    const int content = document.writer.reserve();
    const int page = document.writer.reserve();
    const std::size_t size = m_content.size();
    document.writer.writeStreamSoon(content, "", std::move(m_content));
    document.writer.writeObject(page, "<< /Type /Page /Parent " + std::to_string(document.pagesObject) +
                                          " 0 R /MediaBox [0 0 " + PdfNumber(document.paper.width) + " " +
                                          PdfNumber(document.paper.height) + "] /Resources " +
                                          std::to_string(document.resourcesObject) + " 0 R /Contents " +
                                          std::to_string(content) + " 0 R >>");
    document.pages.push_back(page);
    m_content.clear();
    m_content.reserve(size);
}

bool PdfSurface::end() {
    if (!m_document)
        return false;
    finishPage();
    Document& document = *m_document;
    PdfObjectWriter& writer = document.writer;
    const std::string fonts = document.fonts.write(writer);
    writer.writeObject(document.resourcesObject,
                       "<< /Font << " + fonts + ">> /XObject << " + document.images.resources() + ">> >>");
    std::string kids;
    for (const int page : document.pages)
        kids += std::to_string(page) + " 0 R ";
    writer.writeObject(document.pagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                                 std::to_string(document.pages.size()) + " >>");
    const int info = writer.reserve();
    writer.writeObject(info,
                       "<< /Title " + PdfTextString(document.title.toStdU16String()) + " /Producer (Tyx) >>");
    const int catalog = writer.reserve();
    writer.writeObject(catalog,
                       "<< /Type /Catalog /Pages " + std::to_string(document.pagesObject) + " 0 R >>");
    const bool written = writer.finish(catalog, info);
    m_document.reset();
    return written;
}

// Fonts that cannot be embedded are drawn in the desktop's sans-serif font instead of being named
// unembedded, which readers would replace with a font of their own choice.
QFont PdfSurface::drawableFont(const QFont& asked) {
    const QString key = asked.key();
    auto known = m_embeddable.find(key);
    if (known == m_embeddable.end())
        known = m_embeddable.emplace(key, PdfFontSet::embeddable(QRawFont::fromFont(asked))).first;
    if (known->second)
        return asked;
    QFont fallback = asked;
    fallback.setFamily(kFallbackFamily);
    return fallback;
}

bool PdfSurface::canDraw(std::initializer_list<double> xs, std::initializer_list<double> ys) const {
    if (!m_document)
        return false;
    for (const double x : xs)
        if (!(std::abs((x + m_document->paper.originX) * kPixelsPerTwip) <= kDeviceLimit))
            return false;
    for (const double y : ys)
        if (!(std::abs((y + m_document->paper.originY) * kPixelsPerTwip) <= kDeviceLimit))
            return false;
    return true;
}

long long PdfSurface::pageX(double twips) const {
    return std::llround((twips + m_document->paper.originX) * (1000 / kTwipsPerPoint));
}

long long PdfSurface::pageY(double twips) const {
    return std::llround(m_document->paper.height * 1000 -
                        (twips + m_document->paper.originY) * (1000 / kTwipsPerPoint));
}

// Thousandths of a point as a PDF number, followed by a space.
void PdfSurface::append(long long thousandths) {
    if (thousandths < 0) {
        m_content += '-';
        thousandths = -thousandths;
    }
    m_content += std::to_string(thousandths / 1000);
    if (long long fraction = thousandths % 1000; fraction != 0) {
        char digits[4] = {static_cast<char>('0' + fraction / 100),
                          static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10),
                          0};
        std::size_t length = 3;
        while (digits[length - 1] == '0')
            --length;
        m_content += '.';
        m_content.append(digits, length);
    }
    m_content += ' ';
}

void PdfSurface::beginText() {
    if (m_inText)
        return;
    m_content += "BT\n";
    m_inText = true;
    m_lineX = m_lineY = 0;
}

void PdfSurface::endText() {
    if (!m_inText)
        return;
    m_content += "ET\n";
    m_inText = false;
}

void PdfSurface::setFill(Color color) {
    if (m_fill == color)
        return;
    m_fill = color;
    m_content += ColorOperands(color) + " rg\n";
}

void PdfSurface::setStroke() {
    if (m_stroke != foreColor()) {
        const Color color = foreColor();
        m_stroke = color;
        m_content += ColorOperands(color) + " RG\n";
    }
    if (m_strokeWidth != drawWidth() || m_strokeStyle != drawStyle()) {
        m_strokeWidth = drawWidth();
        m_strokeStyle = drawStyle();
        const double width = m_strokeWidth * kPointsPerPixel;
        m_content += PdfNumber(width) + " w ";
        // Dots as long as the line is wide, two widths apart, as Qt's dotted pen draws them.
        m_content += drawStyle() == DrawStyle::Dot
                         ? "[" + PdfNumber(width) + " " + PdfNumber(2 * width) + "] 0 d\n"
                         : std::string("[] 0 d\n");
    }
}

// A text line starting at (x, y): the next line operator when it follows the last line down by the
// leading, else a move that makes its step the leading when it goes down.
void PdfSurface::moveTextLine(long long x, long long y) {
    const long long dx = x - m_lineX;
    const long long dy = y - m_lineY;
    if (dx == 0 && dy == -m_leading && m_leading > 0) {
        m_content += "T*\n";
    } else {
        append(dx);
        append(dy);
        if (dy < 0) {
            m_content += "TD\n";
            m_leading = -dy;
        } else {
            m_content += "Td\n";
        }
    }
    m_lineX = x;
    m_lineY = y;
}

int PdfSurface::fontIndex(const QRawFont& font) {
    Document& document = *m_document;
    if (!document.lastFont || !(*document.lastFont == font)) {
        document.lastFont = font;
        document.lastFontIndex = document.fonts.indexOf(font);
    }
    return document.lastFontIndex;
}

// Starts a text at (x, y) on the baseline, in font index at the font size and colour of the surface.
void PdfSurface::startText(int font, long long x, long long y) {
    beginText();
    if (m_textFont != font || m_textSize != fontPoints()) {
        m_textFont = font;
        m_textSize = fontPoints();
        m_content += "/" + PdfFontSet::resourceName(font) + " " + PdfNumber(m_textSize) + " Tf\n";
    }
    setFill(foreColor());
    moveTextLine(x, y);
}

namespace {

// Writes a glyph number as the two bytes of its character code in a literal string, escaped where PDF
// would read them otherwise; the end of what was written. out has room for four bytes.
char* PutGlyph(char* out, quint32 glyph) {
    out = PutLiteralByte(out, static_cast<char>(glyph >> 8));
    return PutLiteralByte(out, static_cast<char>(glyph & 0xFF));
}

} // namespace

void PdfSurface::appendGlyph(std::string& string, quint32 glyph) {
    char bytes[4];
    string.append(bytes, PutGlyph(bytes, glyph));
}

// Text in a fixed-pitch font as one string of glyphs, one a character, placed by the widths the font
// declares.
void PdfSurface::writeFixedPitch(const QString& text, double baselineTwips) {
    LayoutFont& layout = layoutFont();
    const int font = fontIndex(*layout.raw);
    PdfFontSet& fonts = m_document->fonts;
    startText(font, pageX(currentX()), pageY(baselineTwips));
    m_content += '(';
    // Written in place: a line of a listing is the hot path of printing one.
    const std::size_t start = m_content.size();
    m_content.resize(start + 4 * static_cast<std::size_t>(text.size()));
    char* out = m_content.data() + start;
    for (const QChar& c : text) {
        const quint32 glyph = fixedPitchGlyph(layout, c.unicode())->index;
        fonts.use(font, glyph, std::u16string_view(reinterpret_cast<const char16_t*>(&c), 1));
        out = PutGlyph(out, glyph);
    }
    m_content.resize(static_cast<std::size_t>(out - m_content.data()));
    m_content += ") Tj\n";
}

namespace {

// The characters of text each glyph of a shaped run stands for, read from the run's start at cursor:
// a glyph the character maps to stands for it; one that no character maps to (a ligature) stands for the
// characters up to the one the next glyph maps to.
std::vector<std::u16string> TextsOfGlyphs(const QRawFont& font, const QList<quint32>& glyphs,
                                          const QString& text, qsizetype& cursor) {
    struct Character {
        qsizetype at;
        qsizetype length;
        quint32 glyph;
    };
    std::vector<Character> characters;
    for (qsizetype at = cursor; at < text.size();) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QList<quint32> glyph = font.glyphIndexesForString(text.mid(at, length));
        characters.push_back({at, length, glyph.isEmpty() ? 0 : glyph[0]});
        at += length;
    }
    std::vector<std::u16string> texts(glyphs.size());
    std::size_t next = 0;
    const auto take = [&](std::size_t count, std::u16string& into) {
        for (; count > 0 && next < characters.size(); --count, ++next)
            into.append(reinterpret_cast<const char16_t*>(text.constData() + characters[next].at),
                        characters[next].length);
    };
    for (qsizetype index = 0; index < glyphs.size() && next < characters.size(); ++index) {
        if (characters[next].glyph == glyphs[index] || index + 1 == glyphs.size()) {
            take(1, texts[index]);
            continue;
        }
        std::size_t upTo = next + 1;
        while (upTo < characters.size() && characters[upTo].glyph != glyphs[index + 1])
            ++upTo;
        take(upTo < characters.size() ? upTo - next : 1, texts[index]);
    }
    cursor = next < characters.size() ? characters[next].at : text.size();
    return texts;
}

} // namespace

// Shaped text: Qt lays it out (kerning, ligatures, other fonts for characters the font lacks), and each
// glyph run is written with the moves that make its glyphs land where Qt placed them.
double PdfSurface::writeShaped(const QString& text, double baselineTwips) {
    QTextLayout layout(text, layoutFont().font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    constexpr double kThousandthsPerPixel = 1000.0 / kLayoutPixels;
    qsizetype cursor = 0;
    for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
        const QList<quint32> glyphs = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        if (glyphs.isEmpty())
            continue;
        const std::vector<std::u16string> texts = TextsOfGlyphs(glyphRun.rawFont(), glyphs, text, cursor);
        const int font = fontIndex(glyphRun.rawFont());
        startText(font, pageX(currentX() + positions[0].x() * twipsPerLayoutPixel()), pageY(baselineTwips));
        m_content += "[(";
        double expected = positions[0].x();
        for (qsizetype at = 0; at < glyphs.size(); ++at) {
            const double shift = (expected - positions[at].x()) * kThousandthsPerPixel;
            if (std::abs(shift) >= 0.05)
                m_content += ")" + PdfNumber(shift) + "(";
            m_document->fonts.use(font, glyphs[at], texts[at]);
            appendGlyph(m_content, glyphs[at]);
            expected = positions[at].x() + m_document->fonts.width(font, glyphs[at]) / kThousandthsPerPixel;
        }
        m_content += ")] TJ\n";
    }
    return line.horizontalAdvance();
}

void PdfSurface::printText(const std::string& text) {
    const QString drawn = decoded(text);
    const bool drawing = !drawn.isEmpty() && canDraw({currentX()}, {currentY()});
    const double baseline = currentY() + layoutFont().metrics.ascent() * twipsPerLayoutPixel();
    double width = 0;
    if (const std::optional<double> fixedPitch = fixedPitchWidth(drawn)) {
        width = *fixedPitch;
        if (drawing)
            writeFixedPitch(drawn, baseline);
    } else {
        // The line laid out to be drawn is as wide as the font's metrics measure the text (the same
        // shaping): shaping it a second time only to measure it took a third of the page's time.
        width = drawing ? writeShaped(drawn, baseline) : layoutFont().metrics.horizontalAdvance(drawn);
    }
    if (drawing)
        drawDecorations(width, baseline);
    setCurrentX(currentX() + width * twipsPerLayoutPixel());
}

// Underline and strikethrough as filled bars of the font's line width, where the font places them.
void PdfSurface::drawDecorations(double width, double baselineTwips) {
    const QFont& font = askedFont();
    if (!font.underline() && !font.strikeOut())
        return;
    const QFontMetricsF& metrics = layoutFont().metrics;
    const double scale = twipsPerLayoutPixel();
    const double thickness = std::max(metrics.lineWidth(), 1.0) * scale;
    endText();
    setFill(foreColor());
    const auto bar = [&](double middle) {
        writeRectangle(currentX(), middle - thickness / 2, currentX() + width * scale,
                       middle + thickness / 2);
        m_content += "f\n";
    };
    if (font.underline())
        bar(baselineTwips + metrics.underlinePos() * scale);
    if (font.strikeOut())
        bar(baselineTwips - metrics.strikeOutPos() * scale);
}

void PdfSurface::writeRectangle(double x1, double y1, double x2, double y2) {
    const long long left = std::min(pageX(x1), pageX(x2));
    const long long bottom = std::min(pageY(y1), pageY(y2));
    append(left);
    append(bottom);
    append(std::llabs(pageX(x2) - pageX(x1)));
    append(std::llabs(pageY(y2) - pageY(y1)));
    m_content += "re ";
}

bool PdfSurface::line(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    endText();
    setStroke();
    append(pageX(x1));
    append(pageY(y1));
    m_content += "m ";
    append(pageX(x2));
    append(pageY(y2));
    m_content += "l S\n";
    moveTo(x2, y2);
    return true;
}

bool PdfSurface::box(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    endText();
    setStroke();
    writeRectangle(x1, y1, x2, y2);
    m_content += "S\n";
    moveTo(x2, y2);
    return true;
}

bool PdfSurface::filledBox(double x1, double y1, double x2, double y2) {
    if (!canDraw({x1, x2}, {y1, y2}))
        return false;
    endText();
    setFill(foreColor());
    writeRectangle(x1, y1, x2, y2);
    m_content += "f\n";
    moveTo(x2, y2);
    return true;
}

bool PdfSurface::circle(double x, double y, double radius) {
    if (!canDraw({x - radius, x + radius}, {y - radius, y + radius}))
        return false;
    endText();
    setStroke();
    const long long cx = pageX(x);
    const long long cy = pageY(y);
    const long long r = std::llround(std::abs(radius) * (1000 / kTwipsPerPoint));
    const long long k = std::llround(r * kQuarterCircle);
    const auto point = [&](long long px, long long py) {
        append(px);
        append(py);
    };
    point(cx + r, cy);
    m_content += "m ";
    const long long quarters[4][6] = {{cx + r, cy + k, cx + k, cy + r, cx, cy + r},
                                      {cx - k, cy + r, cx - r, cy + k, cx - r, cy},
                                      {cx - r, cy - k, cx - k, cy - r, cx, cy - r},
                                      {cx + k, cy - r, cx + r, cy - k, cx + r, cy}};
    for (const auto& quarter : quarters) {
        point(quarter[0], quarter[1]);
        point(quarter[2], quarter[3]);
        point(quarter[4], quarter[5]);
        m_content += "c ";
    }
    m_content += "s\n";
    moveTo(x, y);
    return true;
}

bool PdfSurface::paintPicture(const std::string& file, double x, double y, double width, double height) {
    if (!canDraw({x, x + width}, {y, y + height}))
        return false;
    const PdfImageSet::Image image = m_document->images.imageOf(m_document->writer, file);
    if (image.index < 0)
        return false;
    endText();
    m_content += "q ";
    append(std::llround(width * (1000 / kTwipsPerPoint)));
    m_content += "0 0 ";
    append(std::llround(height * (1000 / kTwipsPerPoint)));
    append(pageX(x));
    append(pageY(y + height));
    m_content += "cm /" + PdfImageSet::resourceName(image.index) + " Do Q\n";
    return true;
}

} // namespace tyx
