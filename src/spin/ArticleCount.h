#pragma once

#include <QLocale>
#include <QString>

// The count used when the article count field holds no number.
inline constexpr qint32 DefaultArticleCount = 99999;
// The most articles the count field accepts ("Limit is 99999.").
inline constexpr qint32 ArticleCountLimit = 99999;

// Whether `text` is numeric as the article count field understands it: blanks
// around, an optional sign, digits with an optional decimal part (at least one
// digit in all). The decimal separator is '.' or the locale's. On success
// `value` (may be null) receives the number.
bool parseNumericText(const QString& text, double* value = nullptr, const QLocale& locale = QLocale::system());

// The number of articles to create from the count field's text: 99999 when the
// text is not numeric, otherwise the value rounded to an integer, halves going
// to the even neighbour. A value outside the 32-bit range is a failure: `count`
// is then 99999 and `error` says why. Exact on the decimal digits, so
// "2.5000001" rounds up while "2.5" rounds down.
bool articleCount(const QString& text, qint32* count, QString* error, const QLocale& locale = QLocale::system());

// The count as the spin editor accepts it: a whole number from 1 to 99,999 in plain digits,
// blanks around allowed. False for anything else; `count` (may be null) receives the number.
bool wholeArticleCount(const QString& text, qint32* count = nullptr);
