/*
 * Collects the fonts and glyphs a PDF draws and writes each font as a Type 0 font. Each has an
 * Identity-H CID font, a font descriptor, a ToUnicode map and, when allowed, a subset of the font
 * program. indexOf registers a font and returns its index, and record and width note each glyph
 * used. At the end, write emits every font and returns the resource entries. Programs are rebuilt
 * from Qt's tables and subset with HarfBuzz, keeping glyph numbers.
 */
#include "platform/pdf_fonts.h"

#include "platform/pdf_object_writer.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <hb-ot.h>
#include <hb-subset.h>
#include <map>
#include <memory>

namespace tyx {

namespace {

// The tables a PDF reader draws glyphs from; layout, hinting and the rest stay out of the file.
constexpr const char* kTrueTypeTables[] = {"head", "hhea", "hmtx", "maxp", "loca",
                                           "glyf", "OS/2", "post", "cmap", "name"};
// CFF fonts carry their outlines in the CFF table in place of loca and glyf.
constexpr const char* kCffTables[] = {"head", "hhea", "hmtx", "maxp", "CFF ", "OS/2", "post", "cmap", "name"};
constexpr std::size_t kCMapBlock = 100; // entries a bfchar block may hold

struct HbDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using HbFace = std::unique_ptr<hb_face_t, HbDeleter>;
using HbBlob = std::unique_ptr<hb_blob_t, HbDeleter>;
using HbSubsetInput = std::unique_ptr<hb_subset_input_t, HbDeleter>;

// Big-endian fields of a font table; 0 past its end.
int ReadInt16(const QByteArray& table, qsizetype at) {
    if (at + 2 > table.size())
        return 0;
    // Two bytes, read big-endian and then as signed: FF FE gives -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((static_cast<unsigned char>(table[at]) << 8) |
                                                                static_cast<unsigned char>(table[at + 1])));
}

std::uint16_t ReadUint16(const QByteArray& table, qsizetype at) {
    // Casting the signed read back to 16 unsigned bits restores the raw value, so FF FE gives
    // 65534.
    return static_cast<std::uint16_t>(ReadInt16(table, at));
}

std::int32_t ReadInt32(const QByteArray& table, qsizetype at) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(ReadUint16(table, at)) << 16) |
                                     ReadUint16(table, at + 2));
}

bool IsCff(const QRawFont& font) {
    return !font.fontTable("CFF ").isEmpty();
}

// A font file rebuilt from the tables Qt's font engine hands out: the font may come from a collection
// or from memory, and only the tables asked for are needed.
HbFace FaceOfTables(const QRawFont& font) {
    HbFace builder(hb_face_builder_create());
    const auto add = [&](const char* tag) {
        const QByteArray table = font.fontTable(tag);
        if (table.isEmpty())
            return;
        // The table is copied because the QByteArray it comes from is freed when the lambda
        // returns.
        HbBlob blob(hb_blob_create(table.constData(), static_cast<unsigned>(table.size()),
                                   HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag, 4), blob.get());
    };
    if (IsCff(font))
        std::for_each(std::begin(kCffTables), std::end(kCffTables), add);
    else
        std::for_each(std::begin(kTrueTypeTables), std::end(kTrueTypeTables), add);
    // The builder serialises its tables into one font file, and a face is made from that file
    // again at index 0.
    HbBlob file(hb_face_reference_blob(builder.get()));
    return HbFace(hb_face_create(file.get(), 0));
}

// The font program holding only glyphs (at their own numbers); empty when it cannot be made.
std::string SubsetProgram(hb_face_t* face, const std::map<quint32, std::u16string>& glyphs) {
    HbSubsetInput input(hb_subset_input_create_or_fail());
    if (!input)
        return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    for (const auto& [glyph, text] : glyphs)
        hb_set_add(glyphSet, glyph);
    // RETAIN_GIDS keeps each glyph at its original number. The CIDToGIDMap can then stay Identity,
    // and the two-byte codes already written to the page still name the right glyphs. NO_HINTING
    // leaves the hinting out.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    HbFace subset(hb_subset_or_fail(face, input.get()));
    if (!subset)
        return {};
    HbBlob blob(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    return std::string(data ? data : "", data ? length : 0);
}

std::string PostScriptName(hb_face_t* face, const QRawFont& font) {
    char name[128];
    unsigned length = sizeof name;
    if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name) > 0)
        return PdfName(std::string_view(name, length));
    // Without a PostScript name, family and style are joined without spaces: "Liberation Sans" and
    // "Bold" give "LiberationSansBold".
    QString family = font.familyName() + font.styleName();
    return PdfName(family.remove(QLatin1Char(' ')).toStdString());
}

// Six capitals that tell this subset from another of the same font, as readers expect before the name.
std::string SubsetTag(const std::map<quint32, std::u16string>& glyphs) {
    // The 32-bit FNV-1a offset basis and prime, folded over whole glyph numbers, so the same set
    // of glyphs always gives the same tag. The hash is then read as six base-26 digits, lowest
    // first.
    std::uint32_t hash = 2166136261u;
    for (const auto& [glyph, text] : glyphs)
        hash = (hash ^ glyph) * 16777619u;
    std::string tag;
    for (int letter = 0; letter < 6; ++letter, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag;
}

std::string ToUnicodeMap(const std::map<quint32, std::u16string>& glyphs) {
    std::vector<std::string> entries;
    for (const auto& [glyph, text] : glyphs) {
        if (text.empty())
            continue;
        std::string entry = "<" + PdfHex4(glyph) + "> <";
        for (const char16_t unit : text)
            entry += PdfHex4(unit);
        entries.push_back(entry + ">\n");
    }
    // The codespace covers every two-byte code, matching Identity-H, where each code is a glyph
    // number.
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block holds at most kCMapBlock entries, so 250 entries make blocks of 100, 100 and
    // 50.
    for (std::size_t first = 0; first < entries.size(); first += kCMapBlock) {
        const std::size_t last = std::min(entries.size(), first + kCMapBlock);
        map += std::to_string(last - first) + " beginbfchar\n";
        for (std::size_t at = first; at < last; ++at)
            map += entries[at];
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Widths as the most common one, made whole (readers take the default width as an integer), and the
// glyphs whose width differs from it.
std::string WidthEntries(const std::map<quint32, std::u16string>& glyphs,
                         const std::unordered_map<quint32, double>& widths) {
    std::map<long long, int> counts;
    for (const auto& [glyph, width] : widths)
        ++counts[std::llround(width)];
    // max_element keeps the first of equal counts, and the map is ordered by width, so a tie goes
    // to the narrower width.
    const long long common =
        counts.empty() ? 0 : std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->first;
    std::string list;
    for (const auto& [glyph, text] : glyphs) {
        const auto width = widths.find(glyph);
        // Compared unrounded. For example, widths 600, 600 and 278 give /DW 600 and list only the
        // 278 glyph. A width of 600.4 counts toward 600 but is still listed with its exact width.
        if (width != widths.end() && width->second != static_cast<double>(common))
            list += std::to_string(glyph) + " [" + PdfNumber(width->second) + "] ";
    }
    return "/DW " + std::to_string(common) + " /W [" + list + "]";
}

} // namespace

bool PdfFontSet::embeddable(const QRawFont& font) {
    if (!font.isValid())
        return false;
    // fsType sits at offset 8 of the OS/2 table; a font without that table reads 0 here, which
    // allows embedding.
    const std::uint16_t permissions = ReadUint16(font.fontTable("OS/2"), 8);
    // A low nibble of 2 means restricted-license embedding, and bit 0x0200 allows embedding
    // bitmaps only; either one keeps the outlines out of the file.
    const bool restricted = (permissions & 0x000F) == 0x0002;
    const bool bitmapsOnly = (permissions & 0x0200) != 0;
    const bool outlines = !font.fontTable("glyf").isEmpty() || IsCff(font);
    return !restricted && !bitmapsOnly && outlines;
}

int PdfFontSet::indexOf(const QRawFont& font) {
    // Fonts that agree in family, style name, weight and style share one index, so every run in
    // that face adds to one subset.
    const std::string key =
        (font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|') +
         QString::number(font.weight()) + QLatin1Char('|') + QString::number(font.style()))
            .toStdString();
    const auto [found, added] = m_indexes.try_emplace(key, static_cast<int>(m_fonts.size()));
    if (added) {
        QRawFont units = font;
        // At a pixel size of units per em, advances come out in font units. For example, a
        // 1229-unit advance in a 2048-unit font later becomes 1229 * 1000 / 2048 = 600.1 PDF width
        // units.
        units.setPixelSize(font.unitsPerEm());
        m_fonts.push_back({units, {}, {}, {}});
    }
    return found->second;
}

std::string PdfFontSet::resourceName(int index) {
    return "F" + std::to_string(index + 1);
}

void PdfFontSet::record(int index, quint32 glyph, std::u16string_view text) {
    Font& font = m_fonts[index];
    // used and texts grow together to glyph + 1 entries; a glyph recorded again keeps the last
    // text given.
    if (glyph >= font.used.size()) {
        font.used.resize(glyph + 1);
        font.texts.resize(glyph + 1);
    }
    font.used[glyph] = true;
    font.texts[glyph] = text;
}

double PdfFontSet::width(int index, quint32 glyph) {
    Font& font = m_fonts[index];
    auto found = font.widths.find(glyph);
    if (found == font.widths.end()) {
        const QList<QPointF> advance = font.raw.advancesForGlyphIndexes(
            {glyph}, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        const double units = advance.isEmpty() ? 0 : advance[0].x();
        found = font.widths.emplace(glyph, units * 1000 / font.raw.unitsPerEm()).first;
    }
    return found->second;
}

std::string PdfFontSet::write(PdfObjectWriter& writer) {
    std::string entries;
    for (std::size_t index = 0; index < m_fonts.size(); ++index) {
        // Each font's top object number is reserved before writeFont fills it. The returned text
        // lists those numbers as resource entries such as "/F1 12 0 R ".
        const int object = writer.reserve();
        writeFont(writer, static_cast<int>(index), object);
        entries += "/" + resourceName(static_cast<int>(index)) + " " + std::to_string(object) + " 0 R ";
    }
    return entries;
}

void PdfFontSet::writeFont(PdfObjectWriter& writer, int index, int object) {
    const Font& font = m_fonts[index];
    std::map<quint32, std::u16string> glyphs;
    for (quint32 glyph = 0; glyph < font.used.size(); ++glyph)
        if (font.used[glyph])
            glyphs.emplace(glyph, font.texts[glyph]);
    const HbFace face = FaceOfTables(font.raw);
    // An empty program leaves the font unembedded, and no FontFile object is reserved. This
    // happens when the font may not be embedded or when subsetting fails.
    const std::string program = embeddable(font.raw) ? SubsetProgram(face.get(), glyphs) : std::string();
    const bool cff = IsCff(font.raw);
    std::unordered_map<quint32, double> widths;
    for (const auto& [glyph, text] : glyphs)
        widths.emplace(glyph, width(index, glyph));
    const std::string name = SubsetTag(glyphs) + "+" + PostScriptName(face.get(), font.raw);
    const double scale = 1000.0 / font.raw.unitsPerEm();
    const QByteArray head = font.raw.fontTable("head");
    const QByteArray post = font.raw.fontTable("post");
    // isFixedPitch is at offset 12 of the post table. italicAngle is at offset 4 as a 16.16 fixed
    // number, hence the division by 65536 below.
    const bool fixedPitch = ReadInt32(post, 12) != 0;
    const bool italic = font.raw.style() != QFont::StyleNormal;
    // PDF flag bits: 1 fixed pitch, 4 symbolic, 64 italic.
    const int flags = 4 | (fixedPitch ? 1 : 0) | (italic ? 64 : 0);

    const int cidFont = writer.reserve();
    const int descriptor = writer.reserve();
    const int toUnicode = writer.reserve();
    const int file = program.empty() ? 0 : writer.reserve();
    writer.writeObject(object, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                   " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) +
                                   " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
    // CFF outlines make a CIDFontType0 and TrueType ones a CIDFontType2; only the latter takes a
    // CIDToGIDMap.
    writer.writeObject(cidFont,
                       std::string("<< /Type /Font /Subtype /") + (cff ? "CIDFontType0" : "CIDFontType2") +
                           " /BaseFont /" + name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                           " /FontDescriptor " +
                           std::to_string(descriptor) + " 0 R " + WidthEntries(glyphs, widths) +
                           (cff ? "" : " /CIDToGIDMap /Identity") + " >>");
    // The bounding box is head's xMin, yMin, xMax and yMax at offsets 36 to 42, scaled from font
    // units to thousandths of an em. Qt gives descent as a positive distance, so it is negated.
    std::string entries =
        "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) + " /FontBBox [" +
        PdfNumber(ReadInt16(head, 36) * scale) + " " + PdfNumber(ReadInt16(head, 38) * scale) + " " +
        PdfNumber(ReadInt16(head, 40) * scale) + " " + PdfNumber(ReadInt16(head, 42) * scale) +
        "] /ItalicAngle " + PdfNumber(ReadInt32(post, 4) / 65536.0) + " /Ascent " +
        PdfNumber(font.raw.ascent() * scale) + " /Descent " + PdfNumber(-font.raw.descent() * scale) +
        " /CapHeight " + PdfNumber(font.raw.capHeight() * scale) + " /StemV 80";
    if (file != 0)
        entries += std::string(cff ? " /FontFile3 " : " /FontFile2 ") + std::to_string(file) + " 0 R";
    writer.writeObject(descriptor, entries + " >>");
    writer.writeStream(toUnicode, "", ToUnicodeMap(glyphs));
    // A TrueType program declares its length in Length1; a CFF program is marked as an OpenType
    // font file.
    if (file != 0)
        writer.writeStream(file, cff ? "/Subtype /OpenType" : "/Length1 " + std::to_string(program.size()),
                           program);
}

} // namespace tyx
