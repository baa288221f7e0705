#pragma once

#include "ArticleState.h"

#include <QList>
#include <QString>

// A plain reference for the spin: every article holds its whole text and every
// replacement is made on a full copy, exactly as the rules read. Slow but
// obviously right; the tests compare the compact engine against it.
struct EagerArticle
{
    QString LastWord;
    QString LastSynonym;
    QString Text;
    qint32 LastToken = 0;
    qint32 Shift = 0;
    QString Title;
};

// First whole-word, case-sensitive occurrence of `needle` at or after `from`
// (0-based), found by trying every index; -1 when none or `needle` is empty.
qsizetype eagerFindWholeWord(const QString& text, const QString& needle, qsizetype from);

// `text` with that occurrence replaced (unchanged when there is none).
QString eagerReplace(const QString& text, qsizetype from, const QString& needle, const QString& replacement);

// One spin: the base stored at `current`, variants appended to `articles`.
// With `matchCase` every synonym goes in through matchLetterCase.
void eagerSpin(QList<EagerArticle>& articles, int current, const WordTokens& tokens, bool allWords, qint32 count,
    const QString& title, const QString& baseText, bool matchCase = false);
