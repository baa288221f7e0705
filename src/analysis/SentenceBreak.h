#pragma once

#include "Sentences.h"
#include "WordToken.h"

#include <QStringView>

// The sentence rule of Sentences.h for word tokens.

// Whether `gap`, the characters between `previous` and the word after it (a view into `text`, as
// gapBefore gives it), lets a new sentence open at that word.
bool endsSentence(const QString& text, const WordToken& previous, QStringView gap);

// Whether token i starts a sentence or may open one: a capital there says nothing.
bool opensSentence(const QString& text, const WordTokens& tokens, qsizetype i);

// The characters between token i - 1 and token i.
QStringView gapBefore(const QString& text, const WordTokens& tokens, qsizetype i);

// A token as a span of the text (positions from 0).
TokenSpan spanOf(const WordToken& token);
