#pragma once

#include "platform/font_surface.h"
#include "platform/pdf_fonts.h"
#include "platform/pdf_images.h"
#include "platform/pdf_object_writer.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tyx {

// The paper of a PDF document and where the surface's (0, 0) lies on it.
struct PdfPaper {
    double width = 595.28; // points
    double height = 841.89;
    double originX = 0; // twips right of and below the paper's top-left corner
    double originY = 0;
};

// The Surface that writes a PDF document itself: a deflated content stream a page, text as strings of
// glyph numbers in embedded subset fonts (copied out as the text drawn), pictures written once. Line
// widths are pixels of 1200 dots to the inch, as on a printer's page. Fonts whose licence forbids
// embedding, or that have no outlines, are drawn in the desktop's sans-serif font of the same style.
class PdfSurface final : public FontSurface {
public:
    PdfSurface();
    ~PdfSurface() override;
    PdfSurface(const PdfSurface&) = delete;
    PdfSurface& operator=(const PdfSurface&) = delete;

    // Starts a document whose first page is drawn next, written through sink.
    void begin(const PdfPaper& paper, PdfObjectWriter::Sink sink, const QString& title);
    // Ends the current page; drawing goes on on the next one.
    void newPage();
    // Ends the document; false when its output could not be written.
    bool end();
    // Forgets the document without finishing it.
    void abandon();

    void printText(const std::string& text) override;
    bool line(double x1, double y1, double x2, double y2) override;
    bool box(double x1, double y1, double x2, double y2) override;
    bool filledBox(double x1, double y1, double x2, double y2) override;
    bool circle(double x, double y, double radius) override;
    // PNG, JPEG, BMP or GIF, scaled into the rectangle.
    bool paintPicture(const std::string& file, double x, double y, double width, double height) override;

protected:
    QFont drawableFont(const QFont& asked) override;

private:
    struct Document;
    void resetPageState();
    void finishPage();
    bool canDraw(std::initializer_list<double> xs, std::initializer_list<double> ys) const;
    // Page coordinates in thousandths of a point, y upwards from the paper's bottom.
    long long pageX(double twips) const;
    long long pageY(double twips) const;
    void append(long long thousandths);
    void beginText();
    void endText();
    void setFill(Color color);
    void setStroke();
    int fontIndex(const QRawFont& font);
    void startText(int font, long long x, long long y);
    void moveTextLine(long long x, long long y);
    static void appendGlyph(std::string& string, quint32 glyph);
    void writeFixedPitch(const QString& text, double baselineTwips);
    // Writes the text as the font shapes it; returns its advance in layout pixels.
    double writeShaped(const QString& text, double baselineTwips);
    void drawDecorations(double width, double baselineTwips);
    void writeRectangle(double x1, double y1, double x2, double y2);

    std::unique_ptr<Document> m_document;
    std::string m_content; // the current page's drawing
    // Text and graphics state of the page, so that each operator is written only when it changes.
    bool m_inText = false;
    long long m_lineX = 0;
    long long m_lineY = 0;
    long long m_leading = 0;
    int m_textFont = -1;
    double m_textSize = 0;
    std::optional<Color> m_fill;
    std::optional<Color> m_stroke;
    int m_strokeWidth = 0;
    std::optional<DrawStyle> m_strokeStyle;
    std::unordered_map<QString, bool> m_embeddable; // by font key: whether it can be embedded
};

} // namespace tyx
