#pragma once

#include <QString>
#include <QVector>

// A word of a text: its start index (from 0) and length.
struct TokenSpan
{
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
};

// The words of a text: each a longest run of word characters (isWordChar), in text order. Every
// part of the program cuts a text into words by this one rule.
QVector<TokenSpan> wordSpans(QStringView text);
