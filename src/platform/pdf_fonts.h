#pragma once

#include <QRawFont>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tyx {

class PdfObjectWriter;

// The fonts of one PDF document. Each font drawn with is embedded once, at the document's end, as a
// subset of the glyphs drawn (HarfBuzz's subsetter, glyph numbers kept): a composite font whose
// character codes are the two-byte glyph numbers (Identity-H), with the widths of its glyphs and a map
// back to the text each glyph was drawn for, so that the text can be copied out of the file.
class PdfFontSet {
public:
    // True when the font's licence allows embedding it and it has outlines to embed.
    static bool embeddable(const QRawFont& font);

    // The index of font among the document's fonts, added on first use.
    int indexOf(const QRawFont& font);
    // The name of font index in the page resources (F1, F2, ...).
    static std::string resourceName(int index);
    // Records glyph of font index as drawn for text (UTF-16); the first text recorded for a glyph is
    // the one its characters are copied as.
    void use(int index, quint32 glyph, std::u16string_view text) {
        const Font& font = m_fonts[index];
        if (glyph >= font.used.size() || !font.used[glyph])
            record(index, glyph, text);
    }
    // Width of glyph in thousandths of the font's size, as the document declares it.
    double width(int index, quint32 glyph);

    // Writes every font and returns the entries of the resources' /Font dictionary.
    std::string write(PdfObjectWriter& writer);

private:
    struct Font {
        QRawFont raw; // at the size of its design units
        // By glyph number: drawn or not, and the text it stands for.
        std::vector<bool> used;
        std::vector<std::u16string> texts;
        std::unordered_map<quint32, double> widths;
    };
    void record(int index, quint32 glyph, std::u16string_view text);
    void writeFont(PdfObjectWriter& writer, int index, int object);

    std::vector<Font> m_fonts;
    std::unordered_map<std::string, int> m_indexes; // by the font's face and style
};

} // namespace tyx
