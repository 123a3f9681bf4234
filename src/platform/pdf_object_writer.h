#pragma once

#include "platform/deflater.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// Writes a PDF file object by object and ends it with the cross-reference table and the trailer.
// Objects are numbered when they are reserved, so that one can be named before it is written, and may
// be written in any order. Output goes to a sink in blocks; once the sink fails, nothing more is written
// and finish() says so.
class PdfObjectWriter {
public:
    ~PdfObjectWriter();
    PdfObjectWriter(const PdfObjectWriter&) = delete;
    PdfObjectWriter& operator=(const PdfObjectWriter&) = delete;

    // Takes a block of the file; false when it could not be written.
    using Sink = std::function<bool(std::string_view)>;
    enum class Compression { Deflate, AsGiven };

    explicit PdfObjectWriter(Sink sink);

    // A new object number, to be written later.
    int reserve();
    // Writes object number with body (a dictionary, array or value).
    void writeObject(int number, std::string_view body);
    // Writes a stream object: entries are its dictionary's keys besides /Length and /Filter.
    void writeStream(int number, std::string_view entries, std::string_view data,
                     Compression compression = Compression::Deflate);
    // Writes a deflated stream object whose data is compressed on a thread of the writer's own while the
    // caller goes on; it is written by a later call of this or by finish().
    void writeStreamSoon(int number, std::string entries, std::string data);
    // Writes the cross-reference table and the trailer naming the catalog and the information
    // dictionary; false when any write failed or an object reserved was never written.
    bool finish(int catalog, int info);

private:
    struct PendingStream {
        int number;
        std::string entries;
        std::future<std::string> deflated;
    };
    void put(std::string_view text);
    void flush();
    // Writes a stream object whose data is already in its final form; filter names its filter, if any.
    void writeStreamObject(int number, std::string_view filter, std::string_view entries,
                           std::string_view data);
    // Writes the pending streams that are compressed, and waits for the oldest while more than waitAbove
    // are pending.
    void writePending(std::size_t waitAbove);

    Sink m_sink;
    Deflater m_deflater;
    std::optional<DeflateThread> m_thread; // started by the first stream written soon
    std::deque<PendingStream> m_pending;
    std::string m_buffer;
    std::uint64_t m_written = 0;          // bytes handed to the sink
    std::vector<std::uint64_t> m_offsets; // by object number - 1; 0 while not written
    bool m_failed = false;
};

// A number as PDF writes it: at most three decimals, no exponent, no trailing zeros.
std::string PdfNumber(double value);
// Writes byte as it stands in a literal string, escaped where PDF would read it otherwise (a bare end
// of line in a string is read as a newline); the end of what was written. out has room for two bytes.
inline char* PutLiteralByte(char* out, char byte) {
    if (byte == '(' || byte == ')' || byte == '\\' || byte == '\r') {
        *out++ = '\\';
        *out++ = byte == '\r' ? 'r' : byte;
    } else {
        *out++ = byte;
    }
    return out;
}
// A 16-bit value as four hex digits, as PDF's hex strings write character codes.
std::string PdfHex4(unsigned value);
// A text string (as in the document's title) in UTF-16BE with its byte order mark, as hex.
std::string PdfTextString(std::u16string_view text);
// A name without the slash: any byte outside the regular characters as #xx.
std::string PdfName(std::string_view name);

} // namespace tyx
