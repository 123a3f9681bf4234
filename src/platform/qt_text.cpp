#include "platform/qt_text.h"

#include "common/language.h"

#include <QStringDecoder>

namespace tyx {

QString FromReportText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid())
        return windows1252.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString MessageText(int message) {
    return FromReportText(Message(message));
}

std::string ToCoreText(const QString& text) {
    return text.toStdString();
}

} // namespace tyx
