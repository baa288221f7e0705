#pragma once

#include "WordToken.h"

#include <QList>
#include <QString>

// What a replacement takes the place of. Normally the token itself; after an "a" or "an" that
// does not change itself, the article and the blanks after it too, so the article can follow the
// sound of the new word ("a device" -> "an appliance", "an hour" -> "a time").
struct ReplacedSpan
{
    qint32 start = 0; // from 1, in the base text
    QString text; // the base text of the span
    QString article; // the article as written; empty when the span is the token alone
    qsizetype tokenLength = 0;

    // What stands in the span's place when the token is replaced by `insertedText`.
    QString replacement(const QString& insertedText) const;
    // Whether `insertedText` takes the other article.
    bool changesArticle(const QString& insertedText) const;
};

// The span token i's replacements take; `allowed` holds every token's synonyms in use (an article
// that itself changes is left to its own replacements).
ReplacedSpan replacedSpan(
    const QString& baseText, const WordTokens& tokens, const QList<QList<int>>& allowed, qint32 i);
