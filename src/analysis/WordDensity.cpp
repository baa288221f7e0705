#include "WordDensity.h"

QString densityText(qsizetype occurrences, qsizetype total, const QLocale& locale)
{
    if (total <= 0)
        return QString();
    QLocale notation = locale;
    notation.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = notation.toString(double(occurrences) / double(total) * 100.0, 'f', 2);
    // The pattern "#.00" shows no zero before the separator.
    if (text.startsWith(notation.zeroDigit()) && text.size() > 1 && !text.at(1).isDigit())
        text.remove(0, 1);
    return text + QLatin1Char('%');
}
