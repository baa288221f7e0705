#pragma once

#include "SpunArticles.h"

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

// The program-wide article state that every window works on. It is one object
// handed to the windows rather than a set of globals, so each test starts fresh.
class ArticleState
{
public:
    ArticleState();

    // Start-up values: one empty slot in SpunArticles, CurrentArticle 0.
    void reset();
    // The title box changed: the last slot of SpunArticles and ArticleTitle follow it.
    void setTitle(const QString& title);

    ::WordTokens WordTokens;
    ::WordGroups WordGroups;
    SpunArticleList SpunArticles;
    qint32 CurrentArticle = 0;
    QString ArticleTitle;
    bool TextAnalysed = false;
    bool HighlightInProgress = false;
    qint32 CurrentToken = 0;
    bool FillingChoices = false;
};
