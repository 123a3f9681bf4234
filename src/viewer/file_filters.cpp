/*
 * Turns a "|"-separated text of description and pattern pairs into Qt's file dialog filter form,
 * and adds the chosen filter's extension to a typed file name that has none.
 */
#include "viewer/file_filters.h"

#include "platform/qt_text.h"

#include <QFileInfo>
#include <QStringList>

namespace tyx {

QString DialogFilters(const std::string& pairs) {
    const QStringList pieces = FromReportText(pairs).split(QLatin1Char('|'));
    QStringList filters;
    // Steps one pair at a time; a trailing description without a pattern is dropped, so
    // "Reports|*.tyx|All" gives only "Reports (*.tyx)".
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString patterns = pieces[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(pieces[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString WithFilterExtension(const QString& name, const std::string& pairs, int filter) {
    const QStringList pieces = FromReportText(pairs).split(QLatin1Char('|'));
    // Filter 1 reads piece 1 and filter 2 reads piece 3; for "Reports|*.tyx|All files|*", filter 2
    // gives "*", which the checks below turn back into the name as typed.
    const qsizetype patternIndex = 2 * static_cast<qsizetype>(filter) - 1;
    if (filter < 1 || patternIndex >= pieces.size() || !QFileInfo(name).suffix().isEmpty())
        return name;
    const QString pattern = pieces[patternIndex].section(QLatin1Char(';'), 0, 0).trimmed();
    const QString extension = pattern.mid(1);
    if (!pattern.startsWith(QLatin1String("*.")) || extension.size() < 2 ||
        extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return name;
    return name + extension;
}

} // namespace tyx
