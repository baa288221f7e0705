#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One occurrence of a word in the analysed text. Positions count from 1 and a
// line break counts as two characters (the text holds CR LF).
struct WordToken
{
    QString Text;
    qint32 Start = 0;
    QStringList Synonyms;
    QList<quint8> Chosen;
    quint8 HasChoice = 0;
};

// One distinct word of the text (letter case ignored) and its occurrences.
struct WordGroup
{
    QString Word;
    QList<qint32> Tokens;
};

using WordTokens = QList<WordToken>;
using WordGroups = QList<WordGroup>;
