#include "platform/pdf_images.h"

#include "common/files.h"
#include "platform/pdf_object_writer.h"

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string_view>

namespace tyx {

namespace {

struct JpegFrame {
    int width = 0;
    int height = 0;
    int components = 0;
};

// The frame header of a whole JPEG file with 8-bit samples, which PDF readers decode as the file is. A
// file cut short (Qt shows what it holds) is decoded and written again instead.
std::optional<JpegFrame> BaselineJpegFrame(std::string_view bytes) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8 || byte(bytes.size() - 2) != 0xFF ||
        byte(bytes.size() - 1) != 0xD9)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 9 < bytes.size()) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const unsigned marker = byte(at + 1);
        const std::size_t length = (byte(at + 2) << 8) | byte(at + 3);
        // Start of frame, baseline or progressive Huffman coding.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (byte(at + 4) != 8)
                return std::nullopt;
            return JpegFrame{(byte(at + 7) << 8) | byte(at + 8), (byte(at + 5) << 8) | byte(at + 6),
                             byte(at + 9)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

std::string ImageEntries(int width, int height, const char* colorSpace) {
    return "/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
           std::to_string(height) + " /ColorSpace /" + colorSpace + " /BitsPerComponent 8 /Interpolate true";
}

// The pixels row after row without the scan lines' padding.
std::string Pixels(const QImage& image, int bytesPerPixel) {
    std::string pixels;
    const std::size_t row = static_cast<std::size_t>(image.width()) * bytesPerPixel;
    pixels.reserve(row * image.height());
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    return pixels;
}

// Writes a decoded picture as deflated pixels, with its alpha channel as a soft mask.
void WriteDecoded(PdfObjectWriter& writer, int object, const QImage& image) {
    std::string entries;
    if (image.hasAlphaChannel()) {
        const int mask = writer.reserve();
        writer.writeStream(mask, ImageEntries(image.width(), image.height(), "DeviceGray"),
                           Pixels(image.convertToFormat(QImage::Format_Alpha8), 1));
        entries = " /SMask " + std::to_string(mask) + " 0 R";
    }
    if (image.allGray())
        writer.writeStream(object, ImageEntries(image.width(), image.height(), "DeviceGray") + entries,
                           Pixels(image.convertToFormat(QImage::Format_Grayscale8), 1));
    else
        writer.writeStream(object, ImageEntries(image.width(), image.height(), "DeviceRGB") + entries,
                           Pixels(image.convertToFormat(QImage::Format_RGB888), 3));
}

} // namespace

PdfImageSet::Image PdfImageSet::imageOf(PdfObjectWriter& writer, const std::string& file) {
    if (const auto found = m_images.find(file); found != m_images.end())
        return found->second;
    Image image;
    // Read through a regular-file open: a picture name must never make drawing wait on a FIFO.
    const auto bytes = ReadFileBytes(file);
    const QImage decoded =
        bytes
            ? QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())))
            : QImage();
    if (!decoded.isNull()) {
        const int object = writer.reserve();
        const auto jpeg = BaselineJpegFrame(*bytes);
        if (jpeg && (jpeg->components == 1 || jpeg->components == 3) && jpeg->width == decoded.width() &&
            jpeg->height == decoded.height())
            writer.writeStream(
                object,
                ImageEntries(jpeg->width, jpeg->height, jpeg->components == 1 ? "DeviceGray" : "DeviceRGB") +
                    " /Filter /DCTDecode",
                *bytes, PdfObjectWriter::Compression::AsGiven);
        else
            WriteDecoded(writer, object, decoded);
        image = {static_cast<int>(m_objects.size()), decoded.width(), decoded.height()};
        m_objects.push_back(object);
    }
    // A picture that cannot be read is remembered too: it is not read again for every page.
    m_images.emplace(file, image);
    return image;
}

std::string PdfImageSet::resourceName(int index) {
    return "Im" + std::to_string(index + 1);
}

std::string PdfImageSet::resources() const {
    std::string entries;
    for (std::size_t index = 0; index < m_objects.size(); ++index)
        entries +=
            "/" + resourceName(static_cast<int>(index)) + " " + std::to_string(m_objects[index]) + " 0 R ";
    return entries;
}

} // namespace tyx
