#pragma once

#include "WordToken.h"

#include <QStringView>

// Whether `gap`, the characters between `previous` and the word after it, ends a sentence: a
// line break, "!", "?", ";", ":", a bracket, a double quote, a dash, or a full stop that does not
// close an abbreviation ("U.S. troops" goes on).
bool endsSentence(const QString& text, const WordToken& previous, QStringView gap);

// The characters between token i - 1 and token i.
QStringView gapBefore(const QString& text, const WordTokens& tokens, qsizetype i);
