/*
 * Applies the sentence rule of Sentences.h to word tokens. Token Start counts from 1, so tokens
 * become spans counted from 0, and a boundary of Opening or above counts as a sentence break.
 */
#include "SentenceBreak.h"

#include "WordChars.h"

bool endsSentence(const QString& text, const WordToken& previous, QStringView gap)
{
    const int nextStart = int(gap.data() - text.constData() + gap.size());
    int nextEnd = nextStart;
    while (nextEnd < text.size() && isWordChar(text.at(nextEnd)))
        ++nextEnd;
    return boundaryBetween(text, spanOf(previous), { nextStart, nextEnd - nextStart }) >= Boundary::Opening;
}

bool opensSentence(const QString& text, const WordTokens& tokens, qsizetype i)
{
    return i == 0 || boundaryBetween(text, spanOf(tokens.at(i - 1)), spanOf(tokens.at(i))) >= Boundary::Opening;
}

QStringView gapBefore(const QString& text, const WordTokens& tokens, qsizetype i)
{
    const WordToken& previous = tokens.at(i - 1);
    // Start counts from 1, so Start - 1 + size is the index just past the previous word: Start 3
    // and "ab" give 4.
    const qsizetype gapStart = previous.Start - 1 + previous.Text.size();
    return QStringView(text).mid(gapStart, tokens.at(i).Start - 1 - gapStart);
}

TokenSpan spanOf(const WordToken& token)
{
    return { token.Start - 1, int(token.Text.size()) };
}
