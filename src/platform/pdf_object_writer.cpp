/*
 * Builds a PDF file in memory and hands it to the sink in blocks, tracking each object's byte
 * offset as bytes handed over plus bytes still buffered. Object numbers come from reserve() and
 * index m_offsets, so objects may be written in any order after being reserved. Streams are either
 * compressed inline, or compressed on the deflate thread and queued in m_pending, then written in
 * the order they were queued. finish() drains that queue before writing the cross-reference table
 * and trailer. The free functions format numbers, hex codes, text strings and names for object
 * bodies.
 */
#include "platform/pdf_object_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>

namespace tyx {

namespace {

// The buffer is flushed once it reaches this size; the constructor reserves extra room so text
// appended past the threshold does not reallocate.
constexpr std::size_t kBlockBytes = 256 * 1024;
// Streams compressed ahead of being written: enough to keep the compressing thread busy, few enough that
// a long document's pages do not pile up in memory.
constexpr std::size_t kMaxPendingStreams = 4;
// A binary comment after the header tells transfer programs that the file is not text.
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kHeader = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";

} // namespace

PdfObjectWriter::PdfObjectWriter(Sink sink) : m_sink(std::move(sink)) {
    m_buffer.reserve(kBlockBytes + 4096);
    // The header goes first, so offsets count from the file's first byte and no written object can
    // have offset 0.
    put(kHeader);
}

PdfObjectWriter::~PdfObjectWriter() = default;

// Numbers run 1, 2, 3, … as positions in m_offsets; the 0 placeholder marks an object not yet
// written.
int PdfObjectWriter::reserve() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size());
}

void PdfObjectWriter::put(std::string_view text) {
    m_buffer.append(text);
    if (m_buffer.size() >= kBlockBytes)
        flush();
}

void PdfObjectWriter::flush() {
    // After a failure the sink is no longer called, but m_written still advances so later offsets
    // stay consistent.
    if (!m_failed && !m_buffer.empty() && !m_sink(m_buffer))
        m_failed = true;
    m_written += m_buffer.size();
    m_buffer.clear();
}

void PdfObjectWriter::writeObject(int number, std::string_view body) {
    // The offset is taken before put(), which may flush and move bytes from the buffer into
    // m_written.
    m_offsets[number - 1] = m_written + m_buffer.size();
    put(std::to_string(number));
    put(" 0 obj\n");
    put(body);
    put("\nendobj\n");
}

void PdfObjectWriter::writeStream(int number, std::string_view entries, std::string_view data,
                                  Compression compression) {
    if (compression == Compression::Deflate)
        writeStreamObject(number, "/Filter /FlateDecode ", entries, m_deflater.deflate(data));
    else
        writeStreamObject(number, "", entries, data);
}

void PdfObjectWriter::writeStreamObject(int number, std::string_view filter, std::string_view entries,
                                        std::string_view data) {
    m_offsets[number - 1] = m_written + m_buffer.size();
    put(std::to_string(number) + " 0 obj\n<< /Length " + std::to_string(data.size()) + " ");
    put(filter);
    put(entries);
    put(" >>\nstream\n");
    put(data);
    put("\nendstream\nendobj\n");
}

void PdfObjectWriter::writeStreamSoon(int number, std::string entries, std::string data) {
    if (!m_thread)
        m_thread.emplace();
    m_pending.push_back({number, std::move(entries), m_thread->deflate(std::move(data))});
    writePending(kMaxPendingStreams);
}

void PdfObjectWriter::writePending(std::size_t waitAbove) {
    // The oldest pending stream is waited on only while more than waitAbove are queued; otherwise
    // it is written only if ready. With 4, queuing a fifth forces waiting on the first, and a
    // ready later stream still waits behind an unfinished front.
    while (!m_pending.empty() &&
           (m_pending.size() > waitAbove ||
            m_pending.front().deflated.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        PendingStream stream = std::move(m_pending.front());
        m_pending.pop_front();
        writeStreamObject(stream.number, "/Filter /FlateDecode ", stream.entries, stream.deflated.get());
    }
}

bool PdfObjectWriter::finish(int catalog, int info) {
    writePending(0);
    const std::uint64_t table = m_written + m_buffer.size();
    // Entry 0 is the head of the free list; the count includes it, so three objects give "0 4".
    put("xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
    bool complete = true;
    char entry[24];
    for (const std::uint64_t offset : m_offsets) {
        complete = complete && offset != 0;
        // Each entry is exactly 20 bytes, as the table requires: ten-digit offset, space,
        // generation, space, "n", space, newline.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        put(entry);
    }
    put("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root " + std::to_string(catalog) +
        " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    flush();
    return complete && !m_failed;
}

std::string PdfNumber(double value) {
    // 1.23456 becomes 1.235; -0.0004 rounds to -0 and is reset to 0.
    double rounded = std::round(value * 1000) / 1000;
    if (rounded == 0 || !std::isfinite(rounded))
        rounded = 0; // no "-0", and nothing a reader cannot parse
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 3);
    std::string_view written(text, error == std::errc() ? static_cast<std::size_t>(end - text) : 0);
    // "1.500" becomes "1.5" and "2.000" becomes "2"; if to_chars fails, the empty result becomes
    // "0".
    while (written.ends_with('0'))
        written.remove_suffix(1);
    if (written.ends_with('.'))
        written.remove_suffix(1);
    return written.empty() ? "0" : std::string(written);
}

std::string PdfHex4(unsigned value) {
    return {kHexDigits[(value >> 12) & 0xF], kHexDigits[(value >> 8) & 0xF], kHexDigits[(value >> 4) & 0xF],
            kHexDigits[value & 0xF]};
}

std::string PdfTextString(std::u16string_view text) {
    std::string hex = "<FEFF";
    for (const char16_t unit : text)
        hex += PdfHex4(unit);
    return hex + ">";
}

std::string PdfName(std::string_view name) {
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    std::string written;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // "My Font" is written as "My#20Font", and "/" becomes "#2F".
        if (byte > 0x20 && byte < 0x7F && kDelimiters.find(c) == std::string_view::npos) {
            written += c;
        } else {
            written += '#';
            written += kHexDigits[byte >> 4];
            written += kHexDigits[byte & 0xF];
        }
    }
    return written;
}

} // namespace tyx
