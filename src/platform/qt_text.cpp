/*
 * Turns report bytes and language-table messages into QString: UTF-8 when the bytes decode
 * cleanly, otherwise Windows-1252, or Latin-1 when Qt has no Windows-1252 codec.
 */
#include "platform/qt_text.h"

#include "common/language.h"

#include <QStringDecoder>

namespace tyx {

namespace {

QString FromWindows1252(const std::string& bytes) {
    QStringDecoder windows1252("windows-1252");
    // Latin-1 maps each byte to the code point of the same value.
    if (windows1252.isValid())
        return windows1252.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

QString FromReportText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // One invalid sequence anywhere (a lone byte 0xE9) sends the whole text to Windows-1252.
    if (!utf8.hasError())
        return text;
    return FromWindows1252(bytes);
}

QString DecodeReportText(const std::string& bytes, TextEncoding encoding) {
    // Decoded as UTF-8 even when some bytes are invalid, since the file's encoding is already
    // decided.
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return FromWindows1252(bytes);
}

QString MessageText(Msg message) {
    return FromReportText(Message(message));
}

std::string ToCoreText(const QString& text) {
    return text.toStdString();
}

} // namespace tyx
