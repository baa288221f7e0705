/*
 * Reads the article count field. splitNumeric cuts trimmed text into a sign, integer digits and
 * fraction digits, accepting only ASCII digits and either '.' or the locale's decimal point.
 * parseNumericText turns those parts into a double, and articleCount rounds them exactly on the
 * digits to a 32-bit count, halves to even. wholeArticleCount separately accepts only plain digits
 * from 1 to 99999.
 */
#include "ArticleCount.h"

#include <QCoreApplication>

#include <limits>

namespace {

struct NumericParts
{
    bool negative = false;
    QStringView integerDigits;
    QStringView fractionDigits;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Fills parts only as far as it got, and callers read them only on success. "-.5" gives negative,
// no integer digits and fraction "5"; "1,5" passes only where the locale's point is a comma.
bool splitNumeric(const QString& text, const QLocale& locale, NumericParts* parts)
{
    const QString localePoint = locale.decimalPoint();
    QStringView rest = QStringView(text).trimmed();
    if (!rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-')) {
        parts->negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    qsizetype i = 0;
    while (i < rest.size() && isAsciiDigit(rest.at(i)))
        ++i;
    parts->integerDigits = rest.left(i);
    rest = rest.mid(i);
    if (!rest.isEmpty()) {
        if (rest.startsWith(u'.'))
            rest = rest.mid(1);
        else if (!localePoint.isEmpty() && rest.startsWith(localePoint))
            rest = rest.mid(localePoint.size());
        else
            return false;
        qsizetype j = 0;
        while (j < rest.size() && isAsciiDigit(rest.at(j)))
            ++j;
        // Anything after the fraction digits, such as an exponent or a second point, makes the
        // text non-numeric.
        if (j != rest.size())
            return false;
        parts->fractionDigits = rest;
    }
    return !parts->integerDigits.isEmpty() || !parts->fractionDigits.isEmpty();
}

} // namespace

bool parseNumericText(const QString& text, double* value, const QLocale& locale)
{
    NumericParts parts;
    if (!splitNumeric(text, locale, &parts))
        return false;
    if (value) {
        // A missing integer part becomes "0", and the trailing "0" keeps "3." readable, so it is
        // converted as "3.0".
        const QString plain = (parts.negative ? QStringLiteral("-") : QString())
            + (parts.integerDigits.isEmpty() ? QStringLiteral("0") : parts.integerDigits.toString())
            + QStringLiteral(".") + parts.fractionDigits.toString() + QStringLiteral("0");
        *value = plain.toDouble();
    }
    return true;
}

bool articleCount(const QString& text, qint32* count, QString* error, const QLocale& locale)
{
    *count = DefaultArticleCount;
    NumericParts parts;
    if (!splitNumeric(text, locale, &parts))
        return true;

    // Work on the digits themselves: a double would turn 2.50000000000000001 into 2.5.
    QStringView digits = parts.integerDigits;
    while (!digits.isEmpty() && digits.front() == u'0')
        digits = digits.mid(1);
    // Leading zeros are dropped first. More than ten digits left cannot fit a 32-bit count, while
    // ten digits still fit in qint64 for the loop below.
    bool overflow = digits.size() > 10;
    qint64 magnitude = 0;
    if (!overflow) {
        for (const QChar c : digits)
            magnitude = magnitude * 10 + (c.unicode() - u'0');
        const QStringView fraction = parts.fractionDigits;
        if (!fraction.isEmpty()) {
            const int first = fraction.front().unicode() - u'0';
            bool moreThanHalf = first > 5;
            if (first == 5) {
                for (qsizetype i = 1; i < fraction.size() && !moreThanHalf; ++i)
                    moreThanHalf = fraction.at(i) != u'0';
            }
            // Half to even on the digits: "2.5" keeps 2 and "3.5" gives 4, while "2.5000001" gives
            // 3 because a non-zero digit follows the 5.
            if (moreThanHalf || (first == 5 && magnitude % 2 == 1))
                ++magnitude;
        }
        const qint64 value = parts.negative ? -magnitude : magnitude;
        overflow = value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max();
        if (!overflow)
            *count = static_cast<qint32>(value);
    }
    // On overflow the count keeps the default set at the top.
    if (overflow) {
        if (error)
            *error = QCoreApplication::translate("ArticleCount", "Overflow");
        return false;
    }
    return true;
}

bool wholeArticleCount(const QString& text, qint32* count)
{
    const QString digits = text.trimmed();
    // At most five digits bounds the value by 99999, so toInt cannot overflow. Signs, points and
    // inner blanks fail the digit check below.
    if (digits.isEmpty() || digits.size() > 5)
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const qint32 value = digits.toInt();
    if (value < 1 || value > ArticleCountLimit)
        return false;
    if (count)
        *count = value;
    return true;
}
