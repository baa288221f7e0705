#pragma once

#include "WordToken.h"

#include <QString>

// The analysed text with every token that a spin would change written as
// {word|syn1|syn2}: the word, then its allowed synonyms in list order. The
// characters {, }, | and \ of the text itself (and of the synonyms) are escaped
// with a backslash, so the result reads back unambiguously. Reads HasChoice:
// run markChoices first.
QString spintaxText(const QString& text, const WordTokens& tokens, bool useSynonymsForAllWords);
