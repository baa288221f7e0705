/*
 * Formats a word's share of the text as a locale percentage with two decimals and no group
 * separators.
 */
#include "WordDensity.h"

QString densityText(qsizetype occurrences, qsizetype total, const QLocale& locale)
{
    if (total <= 0)
        return QString();
    QLocale notation = locale;
    notation.setNumberOptions(QLocale::OmitGroupSeparator);
    return notation.toString(double(occurrences) / double(total) * 100.0, 'f', 2) + QStringLiteral(" %");
}
