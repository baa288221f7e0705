#pragma once

#include <QLocale>
#include <QString>

// How often a word stands in the text ("Word Density"): occurrences / total x
// 100 with two decimals in the user's notation, no leading zero before the
// separator, then "%". Empty when total is not positive, since there is nothing
// to divide by.
QString densityText(qsizetype occurrences, qsizetype total, const QLocale& locale = QLocale::system());
