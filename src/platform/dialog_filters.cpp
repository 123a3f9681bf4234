/*
 * Turns "|"-separated description and pattern pairs into Qt's file dialog filter string.
 */
#include "platform/dialog_filters.h"

#include "platform/qt_text.h"

#include <QStringList>

namespace tyx {

QString DialogFilters(const std::string& pairs) {
    const QStringList pieces = FromReportText(pairs).split(QLatin1Char('|'));
    QStringList filters;
    // Pieces are taken two at a time, so an odd last piece without patterns is dropped; ";"
    // between patterns becomes Qt's space.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString patterns = pieces[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(pieces[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace tyx
