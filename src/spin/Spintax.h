#pragma once

#include "SentenceSites.h"
#include "WordToken.h"

#include <QString>

// The analysed text with every token that a spin would change written as
// {word|syn1|syn2}: the word, then its allowed synonyms in list order. The
// characters {, }, | and \ of the text itself (and of the synonyms) are escaped
// with a backslash, so the result reads back unambiguously. Reads HasChoice:
// run markChoices first.
//
// Each enabled sentence site is one more group, {original|form|...}, whose
// alternatives hold the word groups that lie in them, so groups nest:
// "{If it {rains|pours}, stay in.|Stay in if it {rains|pours}.}". A reader
// takes a group's alternatives as whole texts, braces inside them included.
QString spintaxText(const QString& text, const WordTokens& tokens, bool useSynonymsForAllWords,
    const SentenceSites& sites = SentenceSites());
